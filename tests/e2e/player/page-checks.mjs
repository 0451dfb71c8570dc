#!/usr/bin/env node
// Watches an exported page the way a person would: the program serves the folder (vemo2swf --serve
// on a free port of 127.0.0.1), headless Chromium opens the page, and the movie must start by itself
// (no autoplay flag is given to the browser: the page's own player settings must start it) and be
// seen playing at its place on the page, on the test's clock.
//
//   node page-checks.mjs --exe VEMO2SWF --site DIR --page NAME.html --checks CHECKS.json [--out DIR]
//
// CHECKS.json: {"title": "...", "width": W, "height": H, "background": [r, g, b],
//               "steps": [{"at": ms, "expect": [{"x", "y", "rgb", "tolerance", "what"}]}, ...]}
// Coordinates are stage pixels, taken from the player element's place on the page. Exit status 1
// when a check failed or the player logged an error, 2 when the test itself could not run.

import { mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { CHROMIUM, CHROMIUM_ARGS, TICK_MS, importPng, installClock } from './player.mjs';
import { startServer, stopServer } from './serve-program.mjs';

const LOAD_TIMEOUT_MS = 30000;

function parseArgs(argv) {
    const args = {};
    for (let i = 0; i + 1 < argv.length; i += 2) args[argv[i].replace(/^--/, '')] = argv[i + 1];
    for (const name of ['exe', 'site', 'page', 'checks'])
        if (!args[name]) throw new Error(`missing --${name}`);
    return args;
}

function near(seen, wanted, tolerance) {
    return seen.every((value, i) => Math.abs(value - wanted[i]) <= tolerance);
}

async function main() {
    const args = parseArgs(process.argv.slice(2));
    const checks = JSON.parse(readFileSync(args.checks, 'utf8'));
    const out = args.out || tmpdir();
    mkdirSync(out, { recursive: true });
    const PNG = await importPng();
    const { chromium } = await import('playwright-core');

    const server = await startServer(args.exe, args.site);
    console.log(`serving at ${server.url}`);
    const userDataDir = mkdtempSync(join(tmpdir(), 'vemo-page-'));
    let failures = 0;
    let context;
    const errors = [];
    try {
        context = await chromium.launchPersistentContext(userDataDir, {
            executablePath: CHROMIUM,
            headless: true,
            chromiumSandbox: false,
            // The browser's default autoplay policy: the page has to start the movie by itself.
            args: CHROMIUM_ARGS.filter((flag) => !flag.startsWith('--autoplay-policy')),
            viewport: { width: checks.width + 200, height: checks.height + 200 },
            deviceScaleFactor: 1,
        });
        await context.addInitScript(installClock);
        const page = await context.newPage();
        page.on('console', (message) => {
            if (message.type() === 'error' || /^%c?ERROR\b/.test(message.text())) errors.push(message.text());
        });
        page.on('pageerror', (error) => errors.push(`page error: ${error.message}`));
        await page.goto(server.url + args.page, { waitUntil: 'load' });

        const deadline = Date.now() + LOAD_TIMEOUT_MS;
        while (!(await page.evaluate(() => document.getElementById('player')?.ruffle?.().readyState === 2))) {
            if (Date.now() > deadline) throw new Error(`the movie did not load within ${LOAD_TIMEOUT_MS} ms: ${errors.join('; ')}`);
            await new Promise((done) => setTimeout(done, 50));
        }
        const facts = await page.evaluate(() => {
            const player = document.getElementById('player');
            const box = player.getBoundingClientRect();
            return {
                playing: player.ruffle().isPlaying,
                box: { x: Math.round(box.x), y: Math.round(box.y), width: box.width, height: box.height },
                title: document.title,
                heading: document.querySelector('h1')?.textContent,
                background: getComputedStyle(document.body).backgroundColor,
            };
        });
        const report = (ok, what) => {
            console.log(`${ok ? 'PASS' : 'FAIL'} ${what}`);
            if (!ok) failures++;
        };
        report(facts.playing, `the movie plays without being started (isPlaying: ${facts.playing})`);
        report(facts.title === checks.title && facts.heading === checks.title,
            `title "${checks.title}" (page title "${facts.title}", heading "${facts.heading}")`);
        report(facts.box.width === checks.width && facts.box.height === checks.height,
            `player at the stage size ${checks.width} x ${checks.height} (it is ${facts.box.width} x ${facts.box.height})`);
        const bg = checks.background;
        report(facts.background === `rgb(${bg[0]}, ${bg[1]}, ${bg[2]})`, `page background rgb(${bg.join(', ')}) (it is ${facts.background})`);

        let now = 0;
        await page.evaluate(() => window.__vemoClock.tick(0));
        for (const [index, step] of checks.steps.entries()) {
            const last = Math.floor(step.at / TICK_MS) * TICK_MS;
            if (last > now) await page.evaluate(([from, to, s]) => window.__vemoClock.run(from, to, s), [now + TICK_MS, last, TICK_MS]);
            now = Math.max(now, last);
            const png = await page.screenshot({ clip: { x: facts.box.x, y: facts.box.y, width: checks.width, height: checks.height } });
            const image = PNG.sync.read(png);
            let stepFailed = false;
            for (const c of step.expect) {
                const i = (c.y * image.width + c.x) * 4;
                const seen = [image.data[i], image.data[i + 1], image.data[i + 2]];
                const ok = near(seen, c.rgb, c.tolerance ?? 0);
                report(ok, `${now} ms (${c.x}, ${c.y}) ${c.what}: saw [${seen}], want [${c.rgb}]`);
                stepFailed ||= !ok;
            }
            if (stepFailed) writeFileSync(join(out, `page-step${index + 1}.png`), png);
        }
        // The page around the stage, for a person looking into a failure.
        writeFileSync(join(out, 'page.png'), await page.screenshot());
    } finally {
        if (context) await context.close().catch(() => {});
        rmSync(userDataDir, { recursive: true, force: true, maxRetries: 3 });
        const status = await stopServer(server);
        const stopped = status === 0 && /vemo2swf: stopped/.test(server.output());
        console.log(`${stopped ? 'PASS' : 'FAIL'} vemo2swf --serve stops cleanly on Ctrl-C (exit ${status})`);
        if (!stopped) failures++;
    }
    for (const error of errors) console.log(`FAIL the player logged an error: ${error}`);
    failures += errors.length;
    console.log(failures ? `${failures} check(s) failed` : 'all checks passed');
    return failures ? 1 : 0;
}

main().then(
    (code) => process.exit(code),
    (error) => {
        console.error(`page-checks: ${error.stack || error}`);
        process.exit(2);
    },
);
