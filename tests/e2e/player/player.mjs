// Plays movies in Ruffle inside headless Chromium, on a clock the test drives itself.
//
//   import { startPlayer } from './player.mjs';
//   const player = await startPlayer();          // HTTP server on 127.0.0.1 + one Chromium
//   await player.load('show.swf', 550, 400);     // fresh page; playback starts at time 0
//   await player.advanceTo(96);                  // runs every 16 ms tick up to 96 ms
//   const [r, g, b] = await player.pixel(10, 20);
//   await player.close();
//
// Time: the page's requestAnimationFrame and performance.now are replaced by a clock that only
// moves when the test advances it, in ticks of 16 ms (0, 16, 32, ...). Playback starts at time 0;
// frame N (counted from 1, in the order of the movie's ShowFrame tags) of an F fps movie is on screen
// from the first tick at or after N * 1000 / F ms (at 12 fps: frame 1 at 96 ms, frame 2 at 176 ms);
// before frame 1 nothing is drawn. The same movie always shows the same picture at the same time,
// however loaded the machine is.
//
// Errors: every error-level console message of the page (Ruffle logs its own errors as console
// messages starting "%cERROR"), the warning Ruffle gives for a sound of the movie it cannot play
// ("Cannot start sound: ..."), and every uncaught page error is kept in `player.errors`;
// `assertNoErrors()` throws when there is one.

import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { createServer } from 'node:http';
import { tmpdir } from 'node:os';
import { basename, dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

export const TICK_MS = 16;
export const CHROMIUM = process.env.VEMO_CHROMIUM || '/usr/bin/chromium';

const HERE = dirname(fileURLToPath(import.meta.url));
const RUFFLE_DIR = join(HERE, 'node_modules', '@ruffle-rs', 'ruffle');
const MISSING_PACKAGES = 'the player harness packages are missing: run npm ci in tests/e2e/player';

// Flags that let Chromium run as root on a machine without network, without phoning home.
export const CHROMIUM_ARGS = [
    '--disable-gpu',
    '--disable-quic',
    '--no-first-run',
    '--disable-background-networking',
    '--disable-component-update',
    '--disable-sync',
    '--disable-default-apps',
    '--disable-extensions',
    '--autoplay-policy=no-user-gesture-required',
];

const RUFFLE_CONFIG = {
    publicPath: '/ruffle/',
    polyfills: false,
    autoplay: 'off',
    unmuteOverlay: 'hidden',
    splashScreen: false,
    contextMenu: 'off',
    letterbox: 'off',
    warnOnUnsupportedContent: false,
    showSwfDownload: false,
    preferredRenderer: 'webgl',
    backgroundExecutionMode: 'none',
    openUrlMode: 'deny',
    upgradeToHttps: false,
    logLevel: 'warn',
    // Seconds a script may run before the player stops it (with an error); a movie's scripts take
    // milliseconds, so a stuck one fails its test soon.
    maxExecutionDuration: 5,
};

// Runs in the page before any of its scripts: the test's clock. A tick that runs for longer than
// STALL_MS of real time sees time move on from there, so a movie caught in an endless script loop
// still reaches the player's script time limit instead of hanging the test.
export function installClock() {
    const STALL_MS = 3000;
    const realNow = performance.now.bind(performance);
    let now = 0;
    let taskStart = null;
    let queue = [];
    let nextId = 1;
    const virtualNow = () => {
        if (taskStart === null) return now;
        const stalled = realNow() - taskStart - STALL_MS;
        return stalled > 0 ? now + stalled : now;
    };
    Object.defineProperty(Performance.prototype, 'now', { value: virtualNow, configurable: true, writable: true });
    performance.now = virtualNow;
    window.requestAnimationFrame = (callback) => {
        const id = nextId++;
        queue.push({ id, callback });
        return id;
    };
    window.cancelAnimationFrame = (id) => {
        queue = queue.filter((entry) => entry.id !== id);
    };
    window.__vemoClock = {
        // Sets the time and runs the animation-frame callbacks due, as a browser frame would.
        tick(time) {
            now = time;
            const due = queue;
            queue = [];
            taskStart = realNow();
            try {
                for (const { callback } of due) {
                    try {
                        callback(time);
                    } catch (error) {
                        console.error(`animation frame callback failed: ${error && error.stack ? error.stack : error}`);
                    }
                }
            } finally {
                taskStart = null;
            }
            return queue.length;
        },
        // Runs the ticks from..to (every `step` ms), giving the page a turn of its event loop after
        // each one, as between browser frames.
        async run(from, to, step) {
            const channel = new MessageChannel();
            const yieldTurn = () =>
                new Promise((resolveTurn) => {
                    channel.port1.onmessage = resolveTurn;
                    channel.port2.postMessage(null);
                });
            for (let t = from; t <= to; t += step) {
                this.tick(t);
                await yieldTurn();
            }
            channel.port1.close();
        },
        get now() {
            return now;
        },
    };
}

function pageHtml() {
    return `<!doctype html>
<html><head><meta charset="utf-8"><title>player</title>
<style>html, body { margin: 0; padding: 0; overflow: hidden; background: #000; }</style>
<script>window.RufflePlayer = { config: ${JSON.stringify(RUFFLE_CONFIG)} };</script>
<script src="/ruffle/ruffle.js"></script>
</head><body></body></html>`;
}

const CONTENT_TYPES = { '.js': 'text/javascript', '.wasm': 'application/wasm', '.map': 'application/json' };

function startServer(movies) {
    const server = createServer((request, response) => {
        const path = decodeURIComponent(new URL(request.url, 'http://127.0.0.1').pathname);
        const send = (status, type, body, cache = 'no-store') => {
            response.writeHead(status, { 'Content-Type': type, 'Cache-Control': cache });
            response.end(body);
        };
        if (path === '/favicon.ico') return send(204, 'image/x-icon', '');
        if (path === '/' || path === '/index.html') return send(200, 'text/html; charset=utf-8', pageHtml());
        if (path.startsWith('/ruffle/')) {
            const name = basename(path);
            const ext = name.slice(name.lastIndexOf('.'));
            if (name !== path.slice('/ruffle/'.length) || !CONTENT_TYPES[ext]) return send(404, 'text/plain', 'not found');
            try {
                return send(200, CONTENT_TYPES[ext], readFileSync(join(RUFFLE_DIR, name)), 'max-age=86400');
            } catch {
                return send(404, 'text/plain', 'not found');
            }
        }
        if (movies.has(path)) return send(200, 'application/x-shockwave-flash', movies.get(path));
        return send(404, 'text/plain', 'not found');
    });
    return new Promise((resolvePromise, reject) => {
        server.once('error', reject);
        server.listen(0, '127.0.0.1', () => resolvePromise(server));
    });
}

async function importPlaywright() {
    try {
        return await import('playwright-core');
    } catch (error) {
        if (error && error.code === 'ERR_MODULE_NOT_FOUND') throw new Error(MISSING_PACKAGES);
        throw error;
    }
}

export async function importPng() {
    try {
        return (await import('pngjs')).PNG;
    } catch (error) {
        if (error && error.code === 'ERR_MODULE_NOT_FOUND') throw new Error(MISSING_PACKAGES);
        throw error;
    }
}

export class Player {
    constructor(server, context, userDataDir, PNG, options) {
        this.server = server;
        this.context = context;
        this.userDataDir = userDataDir;
        this.PNG = PNG;
        this.options = options;
        this.movies = server.movies;
        this.page = null;
        this.width = 0;
        this.height = 0;
        this.now = 0;
        this.errors = [];
        this.messages = [];
        this.metadata = null;
        this.frame = null; // decoded screenshot of the stage at the current time, or null
        this.movieCount = 0;
    }

    get baseUrl() {
        return `http://127.0.0.1:${this.server.address().port}`;
    }

    // The movie's frame rate as the player read it from the header.
    get frameRate() {
        return this.metadata ? this.metadata.frameRate : null;
    }

    // Opens `swfPath` on a fresh page with the player sized to width x height pixels, starts playback
    // and runs the tick at time 0. Throws when the movie does not load or its stage size differs.
    async load(swfPath, width, height) {
        if (!Number.isInteger(width) || !Number.isInteger(height) || width <= 0 || height <= 0)
            throw new Error(`load: the stage size must be positive whole pixels, not ${width} x ${height}`);
        await this.unload();
        const bytes = readFileSync(swfPath);
        const url = `/movie/${++this.movieCount}/${encodeURIComponent(basename(swfPath))}`;
        this.movies.set(decodeURIComponent(url), bytes);
        this.width = width;
        this.height = height;
        this.now = 0;
        this.errors = [];
        this.messages = [];
        this.metadata = null;
        this.frame = null;

        const page = await this.context.newPage();
        this.page = page;
        page.on('console', (message) => {
            const text = message.text();
            this.messages.push(`${message.type()}: ${text}`);
            if (message.type() === 'error' || /^%c?ERROR\b/.test(text) || /Cannot start sound/.test(text))
                this.errors.push(plainMessage(text));
        });
        page.on('pageerror', (error) => this.errors.push(`page error: ${error.message}`));
        page.on('crash', () => this.errors.push('the page crashed'));
        await page.setViewportSize({ width, height });
        await page.goto(`${this.baseUrl}/index.html`, { waitUntil: 'load' });

        try {
            await page.evaluate(
                async ({ url, width, height }) => {
                    const player = window.RufflePlayer.newest().createPlayer();
                    player.id = 'player';
                    player.style.cssText = `display:block;position:absolute;left:0;top:0;width:${width}px;height:${height}px`;
                    document.body.appendChild(player);
                    await player.ruffle().load({ url });
                },
                { url, width, height },
            );
            // The movie is fetched and parsed after that; a movie that cannot load only logs errors.
            const deadline = Date.now() + this.options.loadTimeoutMs;
            let failingSince = null;
            while (!(await page.evaluate(() => document.getElementById('player').ruffle().readyState === 2))) {
                if (this.errors.length && failingSince === null) failingSince = Date.now();
                if (failingSince !== null && Date.now() - failingSince > 1000) throw new Error('the movie did not load');
                if (Date.now() > deadline) throw new Error(`the movie did not load within ${this.options.loadTimeoutMs} ms`);
                await new Promise((done) => setTimeout(done, 20));
            }
        } catch (error) {
            throw new Error(`${swfPath}: ${error.message.split('\n')[0]}${this.errorSummary()}`);
        }
        const info = await page.evaluate(() => {
            const player = document.getElementById('player');
            const api = player.ruffle();
            api.resume();
            const box = player.getBoundingClientRect();
            return {
                metadata: JSON.parse(JSON.stringify(api.metadata)),
                box: { x: box.x, y: box.y, width: box.width, height: box.height },
                playing: api.isPlaying,
            };
        });
        this.metadata = info.metadata;
        const { box } = info;
        if (box.x !== 0 || box.y !== 0 || box.width !== width || box.height !== height)
            throw new Error(`${swfPath}: the player element is at ${JSON.stringify(box)}, not the ${width} x ${height} stage`);
        if (info.metadata.width !== width || info.metadata.height !== height)
            throw new Error(
                `${swfPath}: the movie's stage is ${info.metadata.width} x ${info.metadata.height} pixels, not ${width} x ${height}`,
            );
        if (!info.playing) throw new Error(`${swfPath}: the player did not start playing${this.errorSummary()}`);
        // Ruffle names its renderer when it starts; another one would draw differently.
        const renderer = this.messages.find((m) => m.includes('Used renderer:'));
        if (renderer && !/Used renderer: webgl\b/.test(renderer))
            throw new Error(`${swfPath}: the player did not use its WebGL renderer (${renderer})`);
        await this.tick(0);
        return this.metadata;
    }

    // Runs one tick at `time` (internal: the clock only moves through advanceTo).
    async tick(time) {
        await this.page.evaluate((t) => window.__vemoClock.tick(t), time);
        this.now = time;
        this.frame = null;
    }

    // Runs every tick after the current time up to and including `ms`.
    async advanceTo(ms) {
        this.requirePage('advanceTo');
        if (!(ms >= this.now)) throw new Error(`advanceTo(${ms}): time only moves forward (it is ${this.now} ms)`);
        const last = this.now + Math.floor((ms - this.now) / TICK_MS) * TICK_MS;
        if (last === this.now) return;
        await this.page.evaluate(([from, to, step]) => window.__vemoClock.run(from, to, step), [this.now + TICK_MS, last, TICK_MS]);
        this.now = last;
        this.frame = null;
    }

    // The tick at which frame `n` (counted from 1) is on screen at the movie's own frame rate. When
    // the frame is due exactly on a tick, the next tick is taken: the player adds up frame times in
    // floating point and may show such a frame one tick late.
    timeOfFrame(n) {
        if (!this.frameRate) throw new Error('timeOfFrame: no movie loaded');
        if (!Number.isInteger(n) || n < 1) throw new Error(`timeOfFrame(${n}): frames are counted from 1`);
        const due = (n * 1000) / this.frameRate;
        let t = Math.ceil(due / TICK_MS - 1e-9) * TICK_MS;
        if (Math.abs(t - due) < 1e-6) t += TICK_MS;
        return t;
    }

    async advanceToFrame(n) {
        await this.advanceTo(this.timeOfFrame(n));
    }

    async stagePng() {
        this.requirePage('screenshot');
        return this.page.screenshot({ clip: { x: 0, y: 0, width: this.width, height: this.height }, type: 'png' });
    }

    // The colour at stage pixel (x, y), as [r, g, b].
    async pixel(x, y) {
        if (!Number.isInteger(x) || !Number.isInteger(y) || x < 0 || y < 0 || x >= this.width || y >= this.height)
            throw new Error(`pixel(${x}, ${y}) is not on the ${this.width} x ${this.height} stage`);
        if (!this.frame) this.frame = this.PNG.sync.read(await this.stagePng());
        const i = (y * this.frame.width + x) * 4;
        return [this.frame.data[i], this.frame.data[i + 1], this.frame.data[i + 2]];
    }

    async screenshot(file) {
        const png = await this.stagePng();
        writeFileSync(file, png);
        return png;
    }

    // Mouse input in stage pixels. The player handles it at once; the picture is redrawn without
    // moving the clock, so a check right after sees its effect.
    async mouseMove(x, y) {
        this.requirePage('mouseMove');
        await this.page.mouse.move(x, y);
        await this.tick(this.now);
    }

    async click(x, y) {
        this.requirePage('click');
        await this.page.mouse.move(x, y);
        await this.tick(this.now);
        await this.page.mouse.down();
        await this.tick(this.now);
        await this.page.mouse.up();
        await this.tick(this.now);
    }

    errorSummary() {
        return this.errors.length ? `; player errors:\n  ${this.errors.join('\n  ')}` : '';
    }

    assertNoErrors() {
        if (this.errors.length) throw new Error(`the player logged errors:\n  ${this.errors.join('\n  ')}`);
    }

    requirePage(what) {
        if (!this.page) throw new Error(`${what}: no movie loaded`);
    }

    async unload() {
        if (this.page) {
            const page = this.page;
            this.page = null;
            await page.close().catch(() => {});
        }
        this.movies.clear();
    }

    async close() {
        try {
            await this.unload();
            await this.context.close().catch(() => {});
            await new Promise((done) => this.server.close(done));
        } finally {
            removeDir(this.userDataDir);
        }
    }
}

// Ruffle styles its log lines ("%cERROR%c file:line%c text", then the CSS of each part).
function plainMessage(text) {
    return text.replace(/%c/g, '').replace(/( color: [^;]*;)? background: #444 color: gray; font-style: italic color: inherit$/, '');
}

function removeDir(dir) {
    try {
        rmSync(dir, { recursive: true, force: true, maxRetries: 3 });
    } catch {
        // Chromium may still be writing as it exits; the folder is in the system's temp space.
    }
}

// Starts the server and Chromium. Options: chromium (path), loadTimeoutMs.
export async function startPlayer(options = {}) {
    const { chromium } = await importPlaywright();
    const PNG = await importPng();
    try {
        readFileSync(join(RUFFLE_DIR, 'ruffle.js'));
    } catch {
        throw new Error(MISSING_PACKAGES);
    }
    const opts = { chromium: CHROMIUM, loadTimeoutMs: 20000, ...options };
    const movies = new Map();
    const server = await startServer(movies);
    server.movies = movies;
    const userDataDir = mkdtempSync(join(tmpdir(), 'vemo-player-'));
    const cleanup = () => removeDir(userDataDir);
    process.once('exit', cleanup);
    let context;
    try {
        context = await chromium.launchPersistentContext(userDataDir, {
            executablePath: opts.chromium,
            headless: true,
            chromiumSandbox: false,
            args: CHROMIUM_ARGS,
            viewport: { width: 320, height: 240 },
            deviceScaleFactor: 1,
            acceptDownloads: false,
        });
    } catch (error) {
        server.close();
        cleanup();
        throw new Error(`could not start ${opts.chromium}: ${error.message.split('\n')[0]}`);
    }
    await context.addInitScript(installClock);
    return new Player(server, context, userDataDir, PNG, opts);
}
