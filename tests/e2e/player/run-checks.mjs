#!/usr/bin/env node
// Plays movies in the real player and checks pixels at given times, from a checks file.
//
//   node run-checks.mjs CHECKS.json [--out DIR]
//
// CHECKS.json:
//   {"movies": [{"swf": "show.swf", "width": 550, "height": 400, "steps": [
//       {"at": 96},                         run every 16 ms tick up to 96 ms (time only moves on)
//       {"frame": 3},                       run to the tick where frame 3 (counted from 1) shows
//       {"expect": [{"x": 10, "y": 20, "rgb": [255, 0, 0], "tolerance": 2, "what": "red title"}]},
//       {"expectNot": [{"x": 10, "y": 20, "rgb": [255, 255, 255], "what": "not blank"}]},
//       {"mouseMove": [x, y]}, {"click": [x, y]},
//       {"expectRegion": [{"x": 0, "y": 0, "w": 40, "h": 20, "rgb": [0, 0, 0], "tolerance": 60,
//                          "atLeast": 5, "what": "text in its box"}]},
//       {"expectNoneInRegion": [{"x": 0, "y": 30, "w": 40, "h": 10, "rgb": [0, 0, 0], "tolerance": 60}]},
//       {"screenshot": "title.png"}
//   ]}]}
//
// Coordinates are stage pixels; "tolerance" (default 0) is the largest difference allowed in each of
// red, green and blue; "expectNot" passes when some channel differs by more than the tolerance.
// "expectRegion" passes when at least "atLeast" (default 1) pixels of the rectangle match the colour,
// "expectNoneInRegion" when none does.
// Relative paths are relative to the checks file. Prints one line per check, saves a screenshot of
// every failing step in DIR (default: beside the checks file), and exits with 1 when a check failed
// or the player logged an error, 2 when the checks file or the harness is broken.

import { mkdirSync, readFileSync } from 'node:fs';
import { basename, dirname, isAbsolute, join, resolve } from 'node:path';

const USAGE = 'usage: node run-checks.mjs CHECKS.json [--out DIR]';

class BadChecks extends Error {}

function parseArgs(argv) {
    let checks = null;
    let out = null;
    for (let i = 0; i < argv.length; i++) {
        if (argv[i] === '--out' && i + 1 < argv.length) out = argv[++i];
        else if (argv[i] === '-h' || argv[i] === '--help') return { help: true };
        else if (!argv[i].startsWith('-') && checks === null) checks = argv[i];
        else throw new BadChecks(`unexpected argument "${argv[i]}"\n${USAGE}`);
    }
    if (checks === null) throw new BadChecks(USAGE);
    return { checks: resolve(checks), out: out === null ? null : resolve(out) };
}

const isPixel = (n) => Number.isInteger(n) && n >= 0;
const isByte = (n) => Number.isInteger(n) && n >= 0 && n <= 255;

function checkPoint(point, where) {
    if (!Array.isArray(point) || point.length !== 2 || !point.every(isPixel))
        throw new BadChecks(`${where}: expected [x, y] in whole stage pixels, got ${JSON.stringify(point)}`);
}

function checkColourTests(list, where) {
    if (!Array.isArray(list) || list.length === 0) throw new BadChecks(`${where}: expected a list of pixel checks`);
    list.forEach((c, i) => {
        const at = `${where}[${i}]`;
        if (typeof c !== 'object' || c === null) throw new BadChecks(`${at}: expected an object`);
        for (const key of Object.keys(c))
            if (!['x', 'y', 'rgb', 'tolerance', 'what'].includes(key)) throw new BadChecks(`${at}: unknown key "${key}"`);
        if (!isPixel(c.x) || !isPixel(c.y)) throw new BadChecks(`${at}: x and y must be whole stage pixels`);
        if (!Array.isArray(c.rgb) || c.rgb.length !== 3 || !c.rgb.every(isByte))
            throw new BadChecks(`${at}: rgb must be [r, g, b] with each 0 to 255`);
        if (c.tolerance !== undefined && !isByte(c.tolerance)) throw new BadChecks(`${at}: tolerance must be 0 to 255`);
        if (c.what !== undefined && typeof c.what !== 'string') throw new BadChecks(`${at}: what must be a text`);
    });
}

function checkRegionTests(list, where) {
    if (!Array.isArray(list) || list.length === 0) throw new BadChecks(`${where}: expected a list of region checks`);
    list.forEach((c, i) => {
        const at = `${where}[${i}]`;
        if (typeof c !== 'object' || c === null) throw new BadChecks(`${at}: expected an object`);
        for (const key of Object.keys(c))
            if (!['x', 'y', 'w', 'h', 'rgb', 'tolerance', 'atLeast', 'what'].includes(key))
                throw new BadChecks(`${at}: unknown key "${key}"`);
        if (![c.x, c.y].every(isPixel) || ![c.w, c.h].every((n) => Number.isInteger(n) && n > 0))
            throw new BadChecks(`${at}: x, y, w and h must be whole stage pixels (w and h above 0)`);
        if (!Array.isArray(c.rgb) || c.rgb.length !== 3 || !c.rgb.every(isByte))
            throw new BadChecks(`${at}: rgb must be [r, g, b] with each 0 to 255`);
        if (c.tolerance !== undefined && !isByte(c.tolerance)) throw new BadChecks(`${at}: tolerance must be 0 to 255`);
        if (c.atLeast !== undefined && !(Number.isInteger(c.atLeast) && c.atLeast > 0))
            throw new BadChecks(`${at}: atLeast must be a count above 0`);
        if (c.what !== undefined && typeof c.what !== 'string') throw new BadChecks(`${at}: what must be a text`);
    });
}

const STEP_KINDS = ['at', 'frame', 'expect', 'expectNot', 'expectRegion', 'expectNoneInRegion', 'mouseMove', 'click',
    'screenshot'];

// Validates the whole file before anything runs, so a mistake in a late step costs no browser time.
function readChecks(file) {
    let data;
    try {
        data = JSON.parse(readFileSync(file, 'utf8'));
    } catch (error) {
        throw new BadChecks(`${file}: ${error.message}`);
    }
    if (!data || !Array.isArray(data.movies) || data.movies.length === 0)
        throw new BadChecks(`${file}: expected {"movies": [...]} with at least one movie`);
    data.movies.forEach((movie, m) => {
        const where = `movies[${m}]`;
        if (typeof movie.swf !== 'string' || movie.swf === '') throw new BadChecks(`${where}: "swf" must name the movie`);
        if (!Number.isInteger(movie.width) || movie.width <= 0 || !Number.isInteger(movie.height) || movie.height <= 0)
            throw new BadChecks(`${where}: "width" and "height" must be the stage size in whole pixels`);
        if (!Array.isArray(movie.steps)) throw new BadChecks(`${where}: "steps" must be a list`);
        let last = 0;
        movie.steps.forEach((step, s) => {
            const at = `${where}.steps[${s}]`;
            const keys = step && typeof step === 'object' ? Object.keys(step) : [];
            if (keys.length !== 1 || !STEP_KINDS.includes(keys[0]))
                throw new BadChecks(`${at}: a step is one of ${STEP_KINDS.map((k) => `{"${k}": ...}`).join(', ')}`);
            const kind = keys[0];
            const value = step[kind];
            if (kind === 'at') {
                if (typeof value !== 'number' || !Number.isFinite(value) || value < last)
                    throw new BadChecks(`${at}: "at" must be a time in ms, not before the previous one (${last})`);
                last = value;
            } else if (kind === 'frame') {
                if (!Number.isInteger(value) || value < 1) throw new BadChecks(`${at}: "frame" counts from 1`);
            } else if (kind === 'expect' || kind === 'expectNot') {
                checkColourTests(value, `${at}.${kind}`);
            } else if (kind === 'expectRegion' || kind === 'expectNoneInRegion') {
                checkRegionTests(value, `${at}.${kind}`);
            } else if (kind === 'mouseMove' || kind === 'click') {
                checkPoint(value, `${at}.${kind}`);
            } else if (typeof value !== 'string' || value === '') {
                throw new BadChecks(`${at}: "screenshot" must name a PNG file`);
            }
        });
    });
    return data;
}

const hex = (rgb) => '#' + rgb.map((v) => v.toString(16).padStart(2, '0')).join('');
const within = (seen, want, tolerance) => seen.every((v, i) => Math.abs(v - want[i]) <= tolerance);

async function main() {
    const args = parseArgs(process.argv.slice(2));
    if (args.help) {
        console.log(USAGE);
        return 0;
    }
    const data = readChecks(args.checks);
    const base = dirname(args.checks);
    const rel = (p) => (isAbsolute(p) ? p : join(base, p));
    const outDir = args.out ?? base;
    mkdirSync(outDir, { recursive: true });

    let startPlayer;
    try {
        ({ startPlayer } = await import('./player.mjs'));
    } catch (error) {
        throw new BadChecks(`could not load the player harness: ${error.message}`);
    }
    const started = Date.now();
    let player;
    try {
        player = await startPlayer();
    } catch (error) {
        throw new BadChecks(error.message);
    }

    let passed = 0;
    let failed = 0;
    const pass = (line) => {
        passed++;
        console.log(`PASS ${line}`);
    };
    const fail = (line) => {
        failed++;
        console.log(`FAIL ${line}`);
    };
    const checksName = basename(args.checks).replace(/\.json$/i, '');

    try {
        for (const [m, movie] of data.movies.entries()) {
            const name = movie.swf;
            const tag = () => `${name} @${player.now}ms`;
            const movieStart = Date.now();
            try {
                await player.load(rel(movie.swf), movie.width, movie.height);
            } catch (error) {
                fail(`${name}: did not load: ${error.message}`);
                continue;
            }
            let errorsSeen = 0;
            const reportErrors = () => {
                for (; errorsSeen < player.errors.length; errorsSeen++)
                    fail(`${tag()} the player logged an error: ${player.errors[errorsSeen]}`);
            };
            reportErrors();
            for (const [s, step] of movie.steps.entries()) {
                const [kind] = Object.keys(step);
                const value = step[kind];
                let stepFailed = false;
                try {
                    if (kind === 'at') await player.advanceTo(value);
                    else if (kind === 'frame') await player.advanceToFrame(value);
                    else if (kind === 'mouseMove') await player.mouseMove(...value);
                    else if (kind === 'click') await player.click(...value);
                    else if (kind === 'screenshot') await player.screenshot(rel(value));
                    else if (kind === 'expectRegion' || kind === 'expectNoneInRegion') {
                        for (const c of value) {
                            const tolerance = c.tolerance ?? 0;
                            let count = 0;
                            for (let y = c.y; y < Math.min(c.y + c.h, movie.height); y++)
                                for (let x = c.x; x < Math.min(c.x + c.w, movie.width); x++)
                                    if (within(await player.pixel(x, y), c.rgb, tolerance)) count++;
                            const need = kind === 'expectRegion' ? (c.atLeast ?? 1) : 0;
                            const ok = kind === 'expectRegion' ? count >= need : count === 0;
                            const want = kind === 'expectRegion' ? `at least ${need}` : 'none';
                            const line = `${tag()} [${c.x},${c.y} ${c.w}x${c.h}]${c.what ? ` ${c.what}` : ''}: ` +
                                `${count} pixels near ${hex(c.rgb)}${tolerance ? ` ±${tolerance}` : ''}, want ${want}`;
                            if (ok) pass(line);
                            else {
                                fail(line);
                                stepFailed = true;
                            }
                        }
                    } else {
                        for (const c of value) {
                            const tolerance = c.tolerance ?? 0;
                            const seen = await player.pixel(c.x, c.y);
                            const ok = within(seen, c.rgb, tolerance) === (kind === 'expect');
                            const want = `${kind === 'expect' ? '' : 'not '}${hex(c.rgb)}${tolerance ? ` ±${tolerance}` : ''}`;
                            const line = `${tag()} (${c.x},${c.y})${c.what ? ` ${c.what}` : ''}: saw ${hex(seen)}, want ${want}`;
                            if (ok) pass(line);
                            else {
                                fail(line);
                                stepFailed = true;
                            }
                        }
                    }
                } catch (error) {
                    fail(`${tag()} step ${s} (${kind}): ${error.message}`);
                    stepFailed = true;
                }
                const errorsBefore = errorsSeen;
                reportErrors();
                if (errorsSeen > errorsBefore) stepFailed = true;
                if (stepFailed) {
                    const shot = join(outDir, `${checksName}.${m}-${basename(name).replace(/\.swf$/i, '')}.step${s}.png`);
                    try {
                        await player.screenshot(shot);
                        console.log(`     screenshot of the failing step: ${shot}`);
                    } catch (error) {
                        console.log(`     (no screenshot: ${error.message})`);
                    }
                }
            }
            console.log(`---- ${name}: ${((Date.now() - movieStart) / 1000).toFixed(2)} s`);
        }
    } finally {
        await player.close();
    }
    const seconds = ((Date.now() - started) / 1000).toFixed(2);
    console.log(`${passed} passed, ${failed} failed, ${data.movies.length} movies, ${seconds} s`);
    return failed ? 1 : 0;
}

main().then(
    (code) => {
        process.exitCode = code;
    },
    (error) => {
        console.error(`error: ${error instanceof BadChecks ? error.message : error.stack || error}`);
        process.exitCode = 2;
    },
);
