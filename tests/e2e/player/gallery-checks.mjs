#!/usr/bin/env node
// Looks at a batch's gallery the way a person would: the program serves the batch's output folder
// (vemo2swf --serve on a free port of 127.0.0.1), headless Chromium opens index.html, and
//   - every thumbnail loads, and no request leaves 127.0.0.1;
//   - typing in the name box and choosing a status narrow the designs shown;
//   - a thumbnail leads to its movie's page, where the poster shows until the player has the movie,
//     and the movie plays.
//
//   node gallery-checks.mjs --exe VEMO2SWF --site DIR --designs N --failed M --name PART --named K
// N designs in the index, M of them failed; typing PART in the name box leaves K shown. Exit status
// 1 when a check failed, 2 when the test itself could not run.

import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { CHROMIUM, CHROMIUM_ARGS } from './player.mjs';
import { startServer, stopServer } from './serve-program.mjs';

const LOAD_TIMEOUT_MS = 30000;

function parseArgs(argv) {
    const args = {};
    for (let i = 0; i + 1 < argv.length; i += 2) args[argv[i].replace(/^--/, '')] = argv[i + 1];
    for (const name of ['exe', 'site', 'designs', 'failed', 'name', 'named'])
        if (args[name] === undefined) throw new Error(`missing --${name}`);
    return args;
}

async function main() {
    const args = parseArgs(process.argv.slice(2));
    const { chromium } = await import('playwright-core');
    const server = await startServer(args.exe, args.site);
    console.log(`serving at ${server.url}`);
    const userDataDir = mkdtempSync(join(tmpdir(), 'vemo-gallery-'));
    let failures = 0;
    const report = (ok, what) => {
        console.log(`${ok ? 'PASS' : 'FAIL'} ${what}`);
        if (!ok) failures++;
    };
    let context;
    const outside = [];
    try {
        context = await chromium.launchPersistentContext(userDataDir, {
            executablePath: CHROMIUM,
            headless: true,
            chromiumSandbox: false,
            args: CHROMIUM_ARGS,
            viewport: { width: 1000, height: 800 },
        });
        const page = await context.newPage();
        page.on('request', (request) => {
            if (!request.url().startsWith(server.url) && !request.url().startsWith('data:')) outside.push(request.url());
        });
        await page.goto(server.url + 'index.html', { waitUntil: 'load' });

        const cards = await page.evaluate(() => [...document.querySelectorAll('.card')].map((card) => ({
            failed: card.classList.contains('failed'),
            thumb: card.querySelector('img.thumb') ? {
                complete: card.querySelector('img.thumb').complete,
                width: card.querySelector('img.thumb').naturalWidth,
            } : null,
            link: card.querySelector('a')?.getAttribute('href') ?? null,
        })));
        report(cards.length === Number(args.designs), `the gallery shows ${args.designs} designs (it shows ${cards.length})`);
        const failed = cards.filter((c) => c.failed).length;
        report(failed === Number(args.failed), `${args.failed} of them failed (${failed})`);
        const converted = cards.filter((c) => !c.failed);
        report(converted.every((c) => c.thumb && c.thumb.complete && c.thumb.width > 0),
            `every converted design's thumbnail loads (${JSON.stringify(converted.map((c) => c.thumb))})`);

        const shown = () => page.evaluate(() => [...document.querySelectorAll('.card')].filter((c) => !c.hidden).length);
        await page.fill('#filter-name', args.name);
        const named = await shown();
        report(named === Number(args.named), `typing "${args.name}" leaves ${args.named} shown (${named})`);
        await page.fill('#filter-name', '');
        await page.selectOption('#filter-status', 'failed');
        const failedShown = await shown();
        report(failedShown === Number(args.failed), `status "failed" leaves ${args.failed} shown (${failedShown})`);
        await page.selectOption('#filter-status', '');
        report(await shown() === cards.length, 'clearing both shows every design again');

        // A thumbnail leads to its page: the poster stands on the stage, then the movie plays.
        const link = converted.find((c) => c.link)?.link;
        report(Boolean(link), `a thumbnail links to a page (${link})`);
        if (link) {
            await Promise.all([page.waitForNavigation({ waitUntil: 'load' }), page.click(`.card a[href="${link}"] img`)]);
            report(page.url() === new URL(link, server.url).href, `the click opened ${link} (${page.url()})`);
            const poster = await page.evaluate(() => {
                const img = document.getElementById('poster');
                return img ? { complete: img.complete, width: img.naturalWidth } : null;
            });
            report(poster !== null && poster.width > 0, `the page has its poster (${JSON.stringify(poster)})`);
            const deadline = Date.now() + LOAD_TIMEOUT_MS;
            while (!(await page.evaluate(() => document.getElementById('player')?.ruffle?.().readyState === 2))) {
                if (Date.now() > deadline) throw new Error(`the movie did not load within ${LOAD_TIMEOUT_MS} ms`);
                await new Promise((done) => setTimeout(done, 50));
            }
            await page.waitForFunction(() => !document.getElementById('poster'), null, { timeout: LOAD_TIMEOUT_MS })
                .catch(() => {});
            const after = await page.evaluate(() => ({
                poster: Boolean(document.getElementById('poster')),
                playing: document.getElementById('player').ruffle().isPlaying,
            }));
            report(!after.poster && after.playing, `the movie plays and the poster is gone (${JSON.stringify(after)})`);
        }
        report(outside.length === 0, `no request leaves the local server (${outside.join(', ')})`);
    } finally {
        if (context) await context.close().catch(() => {});
        rmSync(userDataDir, { recursive: true, force: true, maxRetries: 3 });
        const status = await stopServer(server);
        report(status === 0, `vemo2swf --serve stops cleanly (exit ${status})`);
    }
    console.log(failures ? `${failures} check(s) failed` : 'all checks passed');
    return failures ? 1 : 0;
}

main().then(
    (code) => process.exit(code),
    (error) => {
        console.error(`gallery-checks: ${error.stack || error}`);
        process.exit(2);
    },
);
