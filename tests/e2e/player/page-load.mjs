#!/usr/bin/env node
// Opens an exported page served by `vemo2swf --serve` in headless Chromium, first with an empty
// cache and then again as a revisit in the same browser, and says what each visit cost: the bytes
// that came over the connection (headers included), each file's status, and how long the movie took
// to show its first frame, with the times of the files it waited for.
//
//   node page-load.mjs --exe VEMO2SWF --site DIR --page NAME.html [--visits N] [--json FILE]
//                      [--max-cold-bytes BYTES] [--revisit-unchanged PREFIX]
//
// First frame: the time from the start of the navigation until the player says the movie is loaded
// (readyState 2) and the browser has painted once more after that. The page runs on the real clock.
//
// Checks (exit status 1 when one fails, 2 when the run itself failed):
//   --max-cold-bytes BYTES       the first visit transfers at most BYTES
//   --revisit-unchanged PREFIX   on every later visit, no file whose address starts with PREFIX
//                                (relative to the page's folder, e.g. "player/") comes with its body
//                                again: each is answered 304 Not Modified or taken from the cache

import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { CHROMIUM, CHROMIUM_ARGS } from './player.mjs';
import { startServer, stopServer } from './serve-program.mjs';

const LOAD_TIMEOUT_MS = 60000;

function parseArgs(argv) {
    const args = { visits: '2' };
    for (let i = 0; i + 1 < argv.length; i += 2) args[argv[i].replace(/^--/, '')] = argv[i + 1];
    for (const name of ['exe', 'site', 'page'])
        if (!args[name]) throw new Error(`missing --${name}`);
    return args;
}

// Runs in the page before its scripts: notes when the player reports the movie loaded, and the
// time of the next painted frame after that.
function watchFirstFrame() {
    window.__vemoLoad = { loaded: null, frame: null };
    const look = () => {
        const player = document.getElementById('player');
        const state = player && player.ruffle ? player.ruffle().readyState : 0;
        if (state === 2 && window.__vemoLoad.loaded === null) {
            window.__vemoLoad.loaded = performance.now();
            requestAnimationFrame(() => requestAnimationFrame(() => (window.__vemoLoad.frame = performance.now())));
            return;
        }
        requestAnimationFrame(look);
    };
    requestAnimationFrame(look);
}

// One visit of the page in a fresh tab of `context`: what came over the network, and the times.
async function visit(context, url) {
    const page = await context.newPage();
    const cdp = await context.newCDPSession(page);
    const requests = new Map();
    cdp.on('Network.requestWillBeSent', (e) => requests.set(e.requestId, { url: e.request.url, bytes: 0 }));
    cdp.on('Network.responseReceived', (e) => {
        const r = requests.get(e.requestId);
        if (r) Object.assign(r, { status: e.response.status, cached: e.response.fromDiskCache || e.response.fromPrefetchCache });
    });
    // The status that came over the connection: a revalidated file shows as its kept 200 above,
    // and as the server's 304 here.
    // It may come before the request is reported, so it is kept apart.
    const wireStatus = new Map();
    cdp.on('Network.responseReceivedExtraInfo', (e) => wireStatus.set(e.requestId, e.statusCode));
    cdp.on('Network.requestServedFromCache', (e) => {
        const r = requests.get(e.requestId);
        if (r) r.cached = true;
    });
    cdp.on('Network.loadingFinished', (e) => {
        const r = requests.get(e.requestId);
        if (r) Object.assign(r, { bytes: e.encodedDataLength, finished: true });
    });
    await cdp.send('Network.enable');
    const errors = [];
    page.on('pageerror', (error) => errors.push(error.message));
    await page.goto(url, { waitUntil: 'commit' });
    const deadline = Date.now() + LOAD_TIMEOUT_MS;
    let times;
    while (!(times = await page.evaluate(() => (window.__vemoLoad && window.__vemoLoad.frame !== null ? window.__vemoLoad : null)))) {
        if (Date.now() > deadline) throw new Error(`the movie did not show within ${LOAD_TIMEOUT_MS} ms: ${errors.join('; ')}`);
        await new Promise((done) => setTimeout(done, 20));
    }
    // Let the last responses finish, and their raw statuses arrive, before counting.
    await page.waitForLoadState('load');
    const settled = Date.now() + 5000;
    const pending = () => [...requests.entries()].some(([id, r]) => r.url.startsWith('http') && (r.finished !== true || !wireStatus.has(id)));
    while (pending() && Date.now() < settled) await new Promise((done) => setTimeout(done, 50));
    const resources = await page.evaluate(() =>
        performance.getEntriesByType('resource').map((r) => ({ url: r.name, start: r.startTime, end: r.responseEnd })));
    await page.close();
    const files = [...requests.entries()].filter(([, r]) => r.url.startsWith('http'))
        .map(([id, r]) => ({ ...r, wireStatus: wireStatus.get(id) }));
    return { times, files, resources };
}

function kilobytes(bytes) {
    return `${(bytes / 1024).toFixed(1)} kB`;
}

async function main() {
    const args = parseArgs(process.argv.slice(2));
    const { chromium } = await import('playwright-core');
    const server = await startServer(args.exe, args.site);
    const pageUrl = server.url + args.page;
    const base = pageUrl.slice(0, pageUrl.lastIndexOf('/') + 1);
    const userDataDir = mkdtempSync(join(tmpdir(), 'vemo-page-load-'));
    let context;
    const visits = [];
    let failures = 0;
    try {
        context = await chromium.launchPersistentContext(userDataDir, {
            executablePath: CHROMIUM,
            headless: true,
            chromiumSandbox: false,
            args: CHROMIUM_ARGS,
            viewport: { width: 1024, height: 768 },
        });
        await context.addInitScript(watchFirstFrame);
        for (let n = 1; n <= Number(args.visits); n++) {
            const v = await visit(context, pageUrl);
            v.total = v.files.reduce((sum, f) => sum + f.bytes, 0);
            visits.push(v);
            console.log(`visit ${n}: first frame at ${v.times.frame.toFixed(0)} ms (movie loaded at ${v.times.loaded.toFixed(0)} ms), ` +
                `${v.files.length} requests, ${kilobytes(v.total)} transferred`);
            for (const f of v.files) {
                const timing = v.resources.find((r) => r.url === f.url);
                const when = timing ? `, ${timing.start.toFixed(0)}-${timing.end.toFixed(0)} ms` : '';
                console.log(`  ${f.wireStatus ?? f.status ?? '-'}${f.cached ? ' (cache)' : ''} ${f.url.slice(base.length) || f.url} ${kilobytes(f.bytes)}${when}`);
            }
        }
    } finally {
        if (context) await context.close().catch(() => {});
        rmSync(userDataDir, { recursive: true, force: true, maxRetries: 3 });
        const status = await stopServer(server);
        if (status !== 0) {
            console.log(`FAIL vemo2swf --serve did not stop cleanly (exit ${status})`);
            failures++;
        }
    }
    if (args['max-cold-bytes'] !== undefined) {
        const limit = Number(args['max-cold-bytes']);
        const ok = visits[0].total <= limit;
        console.log(`${ok ? 'PASS' : 'FAIL'} the first visit transferred ${visits[0].total} bytes (at most ${limit})`);
        if (!ok) failures++;
    }
    if (args['revisit-unchanged'] !== undefined) {
        const prefix = base + args['revisit-unchanged'];
        for (const [index, v] of visits.entries()) {
            if (index === 0) continue;
            const again = v.files.filter((f) => f.url.startsWith(prefix) && f.wireStatus !== 304 && !f.cached);
            const seen = v.files.filter((f) => f.url.startsWith(prefix)).length;
            const ok = again.length === 0 && seen > 0;
            console.log(`${ok ? 'PASS' : 'FAIL'} visit ${index + 1}: ${seen} file(s) under ${args['revisit-unchanged']} asked for, ` +
                `none sent again${again.length ? ` (sent again: ${again.map((f) => `${f.url} ${f.wireStatus ?? f.status}`).join(', ')})` : ''}`);
            if (!ok) failures++;
        }
    }
    if (args.json)
        writeFileSync(args.json, JSON.stringify(visits.map((v) => ({ ...v.times, bytes: v.total, files: v.files })), null, 1));
    return failures ? 1 : 0;
}

main().then(
    (code) => process.exit(code),
    (error) => {
        console.error(`page-load: ${error.stack || error}`);
        process.exit(2);
    },
);
