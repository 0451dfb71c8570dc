#!/usr/bin/env node
// Writes a tiny hand-made version-4 movie and a checks file for it, to prove the player harness
// (clock, pixel reading, mouse input) right without the exporter.
//
//   node make-fixture.mjs OUTPUT_DIR
//       -> OUTPUT_DIR/fixture-12fps.swf, fixture-25fps.swf and fixture-checks.json, which must pass,
//          and OUTPUT_DIR/broken.swf and broken-checks.json, which must fail with a player error
//
// The movie (written at 12 and at 25 frames per second): 200 x 150 pixels on a blue background. A red 40 x 40 square
// moves over four frames (then the movie loops); a static button in the lower left corner is green,
// turns yellow under the mouse and stops the movie when clicked.

import { mkdirSync, writeFileSync } from 'node:fs';
import { join, resolve } from 'node:path';

export const STAGE = { width: 200, height: 150 };
export const BACKGROUND = [0x33, 0x66, 0x99];
export const SQUARE = [0xcc, 0x22, 0x22];
export const BUTTON_UP = [0x22, 0xaa, 0x44];
export const BUTTON_OVER = [0xee, 0xcc, 0x11];
const SQUARE_SIZE = 40;
// Top-left corner of the square in frames 0..3, in pixels.
export const SQUARE_AT = [
    [20, 20],
    [80, 20],
    [140, 20],
    [140, 90],
];
export const BUTTON_RECT = { x: 10, y: 100, size: 40 };

const TWIPS = 20;

class Bits {
    constructor() {
        this.bytes = [];
        this.acc = 0;
        this.count = 0;
    }
    ub(value, n) {
        for (let i = n - 1; i >= 0; i--) {
            this.acc = (this.acc << 1) | ((value >> i) & 1);
            if (++this.count === 8) {
                this.bytes.push(this.acc);
                this.acc = 0;
                this.count = 0;
            }
        }
        return this;
    }
    sb(value, n) {
        return this.ub(value & ((1 << n) - 1), n);
    }
    align() {
        if (this.count > 0) this.ub(0, 8 - this.count);
        return this;
    }
    done() {
        return Buffer.from(this.align().bytes);
    }
}

// Bits needed to hold every value as a signed number.
function signedBits(...values) {
    let n = 1;
    for (const v of values) {
        while (v < -(1 << (n - 1)) || v >= 1 << (n - 1)) n++;
    }
    return n;
}

function rect(bits, xMin, xMax, yMin, yMax) {
    const n = signedBits(xMin, xMax, yMin, yMax);
    return bits.ub(n, 5).sb(xMin, n).sb(xMax, n).sb(yMin, n).sb(yMax, n).align();
}

function translation(bits, x, y) {
    const n = signedBits(x, y);
    return bits.ub(0, 1).ub(0, 1).ub(n, 5).sb(x, n).sb(y, n).align();
}

const u16 = (v) => Buffer.from([v & 0xff, (v >> 8) & 0xff]);

function tag(code, body = Buffer.alloc(0)) {
    if (body.length < 0x3f) return Buffer.concat([u16((code << 6) | body.length), body]);
    const len = Buffer.alloc(4);
    len.writeUInt32LE(body.length);
    return Buffer.concat([u16((code << 6) | 0x3f), len, body]);
}

// DefineShape3: a size x size square from (0, 0) with one solid fill.
// `fillType` other than 0x00 (solid) makes a broken shape, for the error check.
function defineSquare(id, size, [r, g, b], fillType = 0x00) {
    const s = size * TWIPS;
    const bits = new Bits();
    rect(bits, 0, s, 0, s);
    bits.ub(1, 8); // one fill style
    bits.ub(fillType, 8).ub(r, 8).ub(g, 8).ub(b, 8).ub(0xff, 8); // solid, RGBA
    bits.ub(0, 8); // no line styles
    bits.ub(1, 4).ub(0, 4); // fill bits, line bits
    // Style change: fill style 1 = 1, move to (0, 0).
    bits.ub(0, 1).ub(0, 1).ub(0, 1).ub(1, 1).ub(0, 1).ub(1, 1);
    bits.ub(1, 5).sb(0, 1).sb(0, 1);
    bits.ub(1, 1); // fill style 1
    const edge = (dx, dy) => {
        const n = signedBits(dx, dy);
        bits.ub(1, 1).ub(1, 1).ub(n - 2, 4);
        if (dx !== 0 && dy !== 0) bits.ub(1, 1).sb(dx, n).sb(dy, n);
        else if (dy === 0) bits.ub(0, 1).ub(0, 1).sb(dx, n);
        else bits.ub(0, 1).ub(1, 1).sb(dy, n);
    };
    edge(s, 0);
    edge(0, s);
    edge(-s, 0);
    edge(0, -s);
    bits.ub(0, 6); // end of shape
    return tag(32, Buffer.concat([u16(id), bits.done()]));
}

function placeNew(depth, id, x, y) {
    return tag(26, Buffer.concat([Buffer.from([0x06]), u16(depth), u16(id), translation(new Bits(), x * TWIPS, y * TWIPS).done()]));
}

function placeMove(depth, x, y) {
    return tag(26, Buffer.concat([Buffer.from([0x05]), u16(depth), translation(new Bits(), x * TWIPS, y * TWIPS).done()]));
}

// DefineButton: `upId` drawn when up and used as the hit area, `overId` when over or down;
// releasing the mouse over it runs Stop.
function defineButton(id, upId, overId) {
    const record = (states, charId, depth) =>
        Buffer.concat([Buffer.from([states]), u16(charId), u16(depth), translation(new Bits(), 0, 0).done()]);
    const HIT = 8, DOWN = 4, OVER = 2, UP = 1;
    return tag(
        7,
        Buffer.concat([
            u16(id),
            record(HIT | UP, upId, 1),
            record(OVER | DOWN, overId, 2),
            Buffer.from([0]), // end of records
            Buffer.from([0x07]), // Stop
            Buffer.from([0]), // end of actions
        ]),
    );
}

// `broken`: the square's fill style has an unknown type, which the player reports as an error.
export function fixtureMovie(fps, { broken = false } = {}) {
    const tags = [
        tag(9, Buffer.from(BACKGROUND)),
        defineSquare(1, SQUARE_SIZE, SQUARE, broken ? 0x05 : 0x00),
        defineSquare(2, BUTTON_RECT.size, BUTTON_UP),
        defineSquare(3, BUTTON_RECT.size, BUTTON_OVER),
        defineButton(4, 2, 3),
        placeNew(1, 1, ...SQUARE_AT[0]),
        placeNew(2, 4, BUTTON_RECT.x, BUTTON_RECT.y),
        tag(1),
    ];
    for (const [x, y] of SQUARE_AT.slice(1)) tags.push(placeMove(1, x, y), tag(1));
    tags.push(tag(0));

    const frameSize = rect(new Bits(), 0, STAGE.width * TWIPS, 0, STAGE.height * TWIPS).done();
    const body = Buffer.concat([frameSize, Buffer.from([0, fps]), u16(SQUARE_AT.length), ...tags]);
    const header = Buffer.alloc(8);
    header.write('FWS', 0, 'latin1');
    header[3] = 4;
    header.writeUInt32LE(8 + body.length, 4);
    return Buffer.concat([header, body]);
}

const centre = ([x, y]) => [x + SQUARE_SIZE / 2, y + SQUARE_SIZE / 2];
const near = (x, y, rgb, what) => ({ x, y, rgb, tolerance: 2, what });
// The square drawn where it is in frame `n` (1 to 4), or that place showing the background.
const square = (n, what) => near(...centre(SQUARE_AT[n - 1]), SQUARE, what);
const empty = (n, what) => near(...centre(SQUARE_AT[n - 1]), BACKGROUND, what);
const BUTTON = [BUTTON_RECT.x + BUTTON_RECT.size / 2, BUTTON_RECT.y + BUTTON_RECT.size / 2];

export function fixtureChecks() {
    return {
        movies: [
            {
                // 12 fps: frame N is due at N * 83.3 ms and shows at the first 16 ms tick from then.
                swf: 'fixture-12fps.swf',
                width: STAGE.width,
                height: STAGE.height,
                steps: [
                    { at: 80 },
                    {
                        expectNot: [
                            near(2, 2, BACKGROUND, 'nothing drawn before frame 1 is due'),
                            square(1, 'square not drawn before frame 1 is due'),
                        ],
                    },
                    { at: 96 },
                    {
                        expect: [
                            near(2, 2, BACKGROUND, 'background colour'),
                            near(STAGE.width - 1, STAGE.height - 1, BACKGROUND, 'background at the far corner'),
                            square(1, 'square at its frame 1 place'),
                            empty(2, 'frame 2 place still empty'),
                            near(...BUTTON, BUTTON_UP, 'button up'),
                        ],
                    },
                    { at: 160 },
                    { expect: [square(1, 'frame 1 held until 166.7 ms'), empty(2, 'frame 2 not yet shown')] },
                    { at: 176 },
                    { expect: [square(2, 'square moved at frame 2'), empty(1, 'frame 1 place is background again')] },
                    { expectNot: [{ ...square(1), what: 'square left its frame 1 place' }] },
                    { frame: 3 },
                    { expect: [square(3, 'square at frame 3 (256 ms)'), empty(2, 'frame 2 place empty')] },
                    { at: 416 },
                    { expect: [square(4, 'frame 4 held until 416.7 ms')] },
                    { at: 432 },
                    { expect: [square(1, 'looped back to frame 1 at 432 ms'), empty(4, 'frame 4 place empty')] },
                    { at: 512 },
                    { expect: [square(2, 'frame 2 again at 512 ms')] },
                    { mouseMove: BUTTON },
                    { expect: [near(...BUTTON, BUTTON_OVER, 'button over colour under the mouse')] },
                    { click: BUTTON },
                    // Still playing, the movie would show frame 4 at 688 ms and frame 1 at 768 ms.
                    { at: 688 },
                    {
                        expect: [
                            square(2, 'click stopped the movie at frame 2'),
                            empty(4, 'frame 4 not shown after the stop'),
                            near(...BUTTON, BUTTON_OVER, 'button still under the mouse'),
                        ],
                    },
                    { at: 768 },
                    { expect: [square(2, 'still frame 2 at 768 ms'), empty(1, 'frame 1 not shown after the stop')] },
                    { mouseMove: [STAGE.width - 10, 10] },
                    { expect: [near(...BUTTON, BUTTON_UP, 'button up again after the mouse left')] },
                    { screenshot: 'fixture-12fps-end.png' },
                ],
            },
            {
                // 25 fps: frame N is due at N * 40 ms, some of them exactly on a tick.
                swf: 'fixture-25fps.swf',
                width: STAGE.width,
                height: STAGE.height,
                steps: [
                    { at: 32 },
                    { expectNot: [square(1, 'square not drawn before 40 ms')] },
                    { frame: 1 },
                    { expect: [square(1, 'frame 1 at 48 ms')] },
                    { frame: 2 },
                    { expect: [square(2, 'frame 2 by 96 ms')] },
                    { at: 112 },
                    { expect: [square(2, 'frame 2 held until 120 ms')] },
                    { at: 128 },
                    { expect: [square(3, 'frame 3 at 128 ms'), empty(2, 'frame 2 place empty')] },
                    { frame: 5 },
                    { expect: [square(1, 'looped to frame 1 by 208 ms')] },
                ],
            },
        ],
    };
}

// The broken movie draws its background like the good one; the run must still fail, because the
// player logs an error for the square.
export function brokenChecks() {
    return {
        movies: [
            {
                swf: 'broken.swf',
                width: STAGE.width,
                height: STAGE.height,
                steps: [{ at: 96 }, { expect: [near(2, 2, BACKGROUND, 'background colour')] }],
            },
        ],
    };
}

if (import.meta.url === `file://${resolve(process.argv[1] ?? '')}`) {
    const out = resolve(process.argv[2] ?? '.');
    mkdirSync(out, { recursive: true });
    const json = (value) => JSON.stringify(value, null, 2) + '\n';
    for (const fps of [12, 25]) writeFileSync(join(out, `fixture-${fps}fps.swf`), fixtureMovie(fps));
    writeFileSync(join(out, 'fixture-checks.json'), json(fixtureChecks()));
    writeFileSync(join(out, 'broken.swf'), fixtureMovie(12, { broken: true }));
    writeFileSync(join(out, 'broken-checks.json'), json(brokenChecks()));
    console.log(`wrote the fixture movies, fixture-checks.json and broken-checks.json in ${out}`);
}
