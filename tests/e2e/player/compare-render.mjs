#!/usr/bin/env node
// Plays movies in the real player and draws the same frames with vemo2swf --render, then compares
// the pictures pixel by pixel.
//
//   node compare-render.mjs COMPARE.json --exe VEMO2SWF [--out DIR]
//
// COMPARE.json:
//   {"movies": [{"swf": "show.swf", "width": 480, "height": 320, "frames": [1, 12, 40],
//                "level": 32, "share": 0.01, "block": 6, "why": "..."}]}
//
// For each frame (counted from 1, ascending) the player's screenshot and the renderer's picture are
// compared: a pixel differs when any of red, green and blue differs by more than "level" (default
// 32). A frame passes when at most "share" (default 0.01) of its pixels differ and no square of
// "block" x "block" pixels (default 6) differs entirely: anti-aliased edges differ in thin lines,
// a missing or misplaced object in whole areas. "why" says why a movie's limits are not the
// defaults. Prints one line per frame with the figures, keeps both pictures and a map of the
// differing pixels of every failing frame in DIR (default: beside the file), and exits with 1 when
// a frame failed or the player logged an error, 2 when the file or the harness is broken.

import { spawnSync } from 'node:child_process';
import { mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import { basename, dirname, isAbsolute, join, resolve } from 'node:path';
import { importPng, startPlayer } from './player.mjs';

const USAGE = 'usage: node compare-render.mjs COMPARE.json --exe VEMO2SWF [--out DIR]';
const DEFAULTS = { level: 32, share: 0.01, block: 6 };

function parseArgs(argv) {
    const args = { file: null, exe: null, out: null };
    for (let i = 0; i < argv.length; i++) {
        if (argv[i] === '--exe' && i + 1 < argv.length) args.exe = resolve(argv[++i]);
        else if (argv[i] === '--out' && i + 1 < argv.length) args.out = resolve(argv[++i]);
        else if (!argv[i].startsWith('-') && args.file === null) args.file = resolve(argv[i]);
        else throw new Error(`unexpected argument "${argv[i]}"\n${USAGE}`);
    }
    if (!args.file || !args.exe) throw new Error(USAGE);
    return args;
}

// The differing pixels of two RGBA pictures of the same size.
export function compare(a, b, { level, block }) {
    const { width, height } = a;
    const differs = new Uint8Array(width * height);
    let count = 0;
    let largest = 0;
    for (let i = 0; i < width * height; i++) {
        let d = 0;
        for (let c = 0; c < 3; c++) d = Math.max(d, Math.abs(a.data[i * 4 + c] - b.data[i * 4 + c]));
        largest = Math.max(largest, d);
        if (d > level) {
            differs[i] = 1;
            count++;
        }
    }
    // The largest square of differing pixels, by the usual dynamic programme.
    const run = new Uint16Array(width * height);
    let square = 0;
    let squareAt = null;
    for (let y = 0; y < height; y++)
        for (let x = 0; x < width; x++) {
            const i = y * width + x;
            if (!differs[i]) continue;
            run[i] = x && y ? 1 + Math.min(run[i - 1], run[i - width], run[i - width - 1]) : 1;
            if (run[i] > square) {
                square = run[i];
                squareAt = [x - square + 1, y - square + 1];
            }
        }
    return { differs, count, share: count / (width * height), largest, square, squareAt, failed: false, block };
}

function diffPicture(PNG, result, width, height) {
    const png = new PNG({ width, height });
    for (let i = 0; i < width * height; i++) {
        const on = result.differs[i];
        png.data.set(on ? [255, 0, 0, 255] : [255, 255, 255, 255], i * 4);
    }
    return PNG.sync.write(png);
}

async function main() {
    const args = parseArgs(process.argv.slice(2));
    const plan = JSON.parse(readFileSync(args.file, 'utf8'));
    const out = args.out || dirname(args.file);
    mkdirSync(out, { recursive: true });
    const PNG = await importPng();
    const player = await startPlayer();
    let failed = false;
    const figures = [];
    try {
        for (const movie of plan.movies) {
            const swf = isAbsolute(movie.swf) ? movie.swf : join(dirname(args.file), movie.swf);
            const name = basename(swf, '.swf');
            const limits = { ...DEFAULTS, ...movie };
            await player.load(swf, movie.width, movie.height);
            for (const frame of movie.frames) {
                await player.advanceToFrame(frame);
                const playerFile = join(out, `${name}-${frame}-player.png`);
                const renderFile = join(out, `${name}-${frame}-render.png`);
                await player.screenshot(playerFile);
                const run = spawnSync(args.exe, ['-q', '--render', swf, '--frame', String(frame), '-o', renderFile], {
                    encoding: 'utf8',
                });
                if (run.status !== 0) throw new Error(`vemo2swf --render failed (${run.status}): ${run.stderr}`);
                const a = PNG.sync.read(readFileSync(playerFile));
                const b = PNG.sync.read(readFileSync(renderFile));
                if (a.width !== b.width || a.height !== b.height)
                    throw new Error(`${name} frame ${frame}: the pictures are ${a.width}x${a.height} and ${b.width}x${b.height}`);
                const r = compare(a, b, limits);
                r.failed = r.share > limits.share || r.square >= limits.block;
                const where = r.squareAt ? ` at ${r.squareAt[0]},${r.squareAt[1]}` : '';
                console.log(
                    `${r.failed ? 'FAIL' : 'PASS'} ${name} frame ${frame}: ${(r.share * 100).toFixed(3)}% of the pixels ` +
                        `differ by more than ${limits.level} (largest difference ${r.largest}, largest differing ` +
                        `square ${r.square}x${r.square}${where})`,
                );
                figures.push({ movie: name, frame, share: r.share, largest: r.largest, square: r.square });
                if (r.failed) {
                    failed = true;
                    writeFileSync(join(out, `${name}-${frame}-diff.png`), diffPicture(PNG, r, a.width, a.height));
                }
            }
            if (player.errors.length) {
                failed = true;
                console.log(`FAIL ${name}: the player logged errors:\n  ${player.errors.join('\n  ')}`);
            }
        }
    } finally {
        await player.close();
    }
    writeFileSync(join(out, 'figures.json'), JSON.stringify(figures, null, 1));
    process.exit(failed ? 1 : 0);
}

main().catch((error) => {
    console.error(`compare-render: ${error.message}`);
    process.exit(2);
});
