// Run by scripts/compare-reference-firefox: node compare.js REFERENCE_DIR FONT.ttf FIREFOX [PAGE...]
//
// Each page is laid out in headless Firefox at 800 x 600 with the test font standing in for every
// family. The .layout data is turned into document positions (a block's x and y are in its parent
// block's box, an inline's text boxes in their block's) and compared with what Firefox reports:
// - every element's border box (relative offsets taken off, as the data keeps the box in the flow);
//   of an inline only its width and height, and of an inline split by a block none;
// - every text node's glyphs, line by line: the extent of its non-space characters on each line.
// Anonymous blocks and the canvas have no element in Firefox and are not compared.
// Firefox makes the normal line height of the test font 1.2 em where the engine takes the font's
// ascent plus descent (1 em); the pages are given "html { line-height: 1 }" to lay out alike.

'use strict';

const fs = require('fs');
const path = require('path');
const puppeteer = require('puppeteer-core');

const [referenceDir, fontFile, firefox, ...only] = process.argv.slice(2);

function parseLayout(text) {
    const objectLine = /^( *)(\S+(?: \([^)]*\))?) (\S+) (-?\d+) (-?\d+) (-?\d+) (-?\d+)$/;
    const boxLine = /^( *)box "(.*)" (-?\d+) (-?\d+) (-?\d+) (-?\d+)$/;
    const lines = [];
    for (const line of text.split('\n')) {
        if (!line || line.startsWith('#'))
            continue;
        let m = boxLine.exec(line);
        if (m) {
            lines.push({depth: m[1].length / 2, box: true, text: m[2], x: +m[3], y: +m[4], w: +m[5], h: +m[6]});
            continue;
        }
        m = objectLine.exec(line);
        if (m)
            lines.push({depth: m[1].length / 2, cls: m[2], node: m[3], x: +m[4], y: +m[5], w: +m[6], h: +m[7]});
    }
    return lines;
}

const isInlineClass = (cls) => cls.startsWith('RenderInline') || cls.startsWith('RenderText');

// Document positions: each object gets `origin` (the block origin its own x and y count from) and,
// for blocks, `abs`; text boxes get `abs`.
function placeLines(lines) {
    const stack = []; // per depth: the block origin the children of that object count from
    let textOrigin = null;
    for (const line of lines) {
        if (line.box) {
            line.abs = {x: textOrigin.x + line.x, y: textOrigin.y + line.y, w: line.w, h: line.h};
            continue;
        }
        const origin = line.depth === 0 ? {x: 0, y: 0} : stack[line.depth - 1];
        line.origin = origin;
        if (isInlineClass(line.cls)) {
            stack[line.depth] = origin;
            textOrigin = origin;
        } else {
            line.abs = {x: origin.x + line.x, y: origin.y + line.y, w: line.w, h: line.h};
            stack[line.depth] = {x: line.abs.x, y: line.abs.y};
        }
    }
}

// The extent of the non-space characters of each line of a text, keyed by line top.
function glyphLines(boxes) {
    const byTop = new Map();
    for (const b of boxes) {
        const chars = [...b.text];
        // The data's boxes run left to right, or right to left for a run of Hebrew or Arabic.
        const rtl = /^[^A-Za-z]*[\u0590-\u08ff]/.test(b.text);
        chars.forEach((c, i) => {
            if (/\s/.test(c))
                return;
            const x = rtl ? b.x + b.w - 10 * (i + 1) : b.x + 10 * i;
            const seen = byTop.get(b.y);
            byTop.set(b.y, seen ? {left: Math.min(seen.left, x), right: Math.max(seen.right, x + 10)}
                                : {left: x, right: x + 10});
        });
    }
    return [...byTop.entries()].sort((a, b) => a[0] - b[0]).map(([top, e]) => `${e.left}..${e.right}@${top}`);
}

// What Firefox lays out: elements in document order, text nodes in document order.
function measureInPage() {
    const px = (v) => parseFloat(v) || 0;
    const round = (v) => Math.round(v);
    const elements = [];
    const texts = [];
    const walk = (node) => {
        if (node.nodeType === Node.ELEMENT_NODE) {
            const tag = node.localName;
            if (tag === 'head' || tag === 'style' || tag === 'script')
                return;
            const style = getComputedStyle(node);
            if (style.display === 'none')
                return;
            const r = node.getBoundingClientRect();
            // A relative offset moves the box and everything in it.
            let dx = 0;
            let dy = 0;
            for (let e = node; e && e.nodeType === Node.ELEMENT_NODE; e = e.parentNode) {
                const s = getComputedStyle(e);
                if (s.position === 'relative') {
                    dx += s.left === 'auto' ? 0 : px(s.left);
                    dy += s.top === 'auto' ? 0 : px(s.top);
                }
            }
            const inline = style.display === 'inline';
            let w = r.width;
            let h = r.height;
            if (inline) {
                const rects = [...node.getClientRects()];
                const left = Math.min(...rects.map((q) => q.left));
                const right = Math.max(...rects.map((q) => q.right));
                const top = Math.min(...rects.map((q) => q.top));
                const bottom = Math.max(...rects.map((q) => q.bottom));
                w = rects.length ? right - left : 0;
                h = rects.length ? bottom - top : 0;
            }
            const blockInside = inline && [...node.querySelectorAll('*')].some((d) => {
                const display = getComputedStyle(d).display;
                return display === 'block' || display === 'list-item' || display === 'table';
            });
            elements.push({
                tag,
                inline,
                split: blockInside,
                x: round(r.left + scrollX - dx),
                y: round(r.top + scrollY - dy),
                w: round(w),
                h: round(h)
            });
        } else if (node.nodeType === Node.TEXT_NODE) {
            const lines = new Map();
            const range = document.createRange();
            for (let i = 0; i < node.data.length; ++i) {
                if (/\s/.test(node.data[i]))
                    continue;
                range.setStart(node, i);
                range.setEnd(node, i + 1);
                for (const q of range.getClientRects()) {
                    if (q.width <= 0)
                        continue;
                    const top = round(q.top + scrollY);
                    const seen = lines.get(top);
                    const left = round(q.left + scrollX);
                    const right = round(q.right + scrollX);
                    lines.set(top, seen ? {left: Math.min(seen.left, left), right: Math.max(seen.right, right)}
                                        : {left, right});
                }
            }
            const list = [...lines.entries()].sort((a, b) => a[0] - b[0]).map(([t, e]) => `${e.left}..${e.right}@${t}`);
            // White space that lays out nothing has no render object either.
            if (list.length || !/^\s*$/.test(node.data))
                texts.push(list);
            return;
        }
        for (let child = node.firstChild; child; child = child.nextSibling)
            walk(child);
    };
    walk(document.documentElement);
    return {elements, texts};
}

function compare(name, lines, measured) {
    const problems = [];
    const rect = (r) => `${r.x},${r.y} ${r.w}x${r.h}`;
    const elements = lines.filter((l) => !l.box && l.node.startsWith('<'));
    const matched = [];
    let next = 0;
    for (const line of elements) {
        const tag = line.node.slice(1, -1);
        const ff = measured.elements[next];
        if (ff && ff.tag === tag) {
            ++next;
            matched.push(ff);
            if (isInlineClass(line.cls)) {
                if (!ff.split && (ff.w !== line.w || ff.h !== line.h))
                    problems.push(`<${tag}> inline ${line.w}x${line.h}, firefox ${ff.w}x${ff.h}`);
            } else {
                const data = line.abs;
                if (ff.x !== data.x || ff.y !== data.y || ff.w !== data.w || ff.h !== data.h)
                    problems.push(`<${tag}> ${line.cls}: data ${rect(data)}, firefox ${rect(ff)}`);
            }
            continue;
        }
        // A later part of an inline that a block split.
        if (line.cls.startsWith('RenderInline') && matched.some((m) => m.tag === tag && m.split))
            continue;
        problems.push(`the data's <${tag}> has no counterpart (firefox has ${ff ? '<' + ff.tag + '>' : 'nothing'} next);`
                      + ' elements not compared further');
        break;
    }
    const texts = [];
    lines.forEach((l, i) => {
        if (!l.box && l.cls.startsWith('RenderText') && !l.cls.startsWith('RenderText (') && l.node === '#text') {
            const boxes = [];
            for (let j = i + 1; j < lines.length && lines[j].box; ++j)
                boxes.push({...lines[j].abs, text: lines[j].text});
            texts.push({boxes});
        }
    });
    if (texts.length !== measured.texts.length)
        problems.push(`${texts.length} texts in the data, ${measured.texts.length} laid out by firefox`);
    texts.forEach((t, i) => {
        const data = glyphLines(t.boxes).join(' ');
        const ff = (measured.texts[i] || []).join(' ');
        if (data !== ff) {
            const words = t.boxes.map((b) => `"${b.text}"`).join(' ') || '(no boxes)';
            problems.push(`text ${i + 1} ${words}: glyphs ${data || 'none'}, firefox ${ff || 'none'}`);
        }
    });
    return problems;
}

async function main() {
    const fontData = fs.readFileSync(fontFile).toString('base64');
    const fontStyle = '<style>@font-face { font-family: "Orvel Test"; src: url(data:font/ttf;base64,' + fontData
        + ') } * { font-family: "Orvel Test" !important } html { line-height: 1 }</style>';
    let pages = fs.readdirSync(referenceDir).filter((f) => f.endsWith('.html')).map((f) => f.slice(0, -5)).sort();
    pages = pages.filter((p) => fs.existsSync(path.join(referenceDir, p + '.layout')));
    if (only.length) {
        // A page is named bare, with its .html or by its path; one that is not there stops the run, as a
        // comparison of nothing would pass for agreement.
        const wanted = only.map((p) => path.basename(p).replace(/\.(html|layout)$/, ''));
        const unknown = wanted.filter((p) => !pages.includes(p));
        if (unknown.length) {
            console.error(`compare-reference-firefox: no reference page with layout data: ${unknown.join(', ')}`);
            process.exitCode = 2;
            return;
        }
        pages = pages.filter((p) => wanted.includes(p));
    }
    const browser = await puppeteer.launch({
        browser: 'firefox',
        executablePath: firefox,
        headless: true,
        protocol: 'webDriverBiDi',
        // A fresh profile that never fetches anything on its own.
        extraPrefsFirefox: {'browser.shell.checkDefaultBrowser': false, 'network.captive-portal-service.enabled': false}
    });
    let disagreements = 0;
    try {
        const page = await browser.newPage();
        await page.setViewport({width: 800, height: 600});
        for (const name of pages) {
            const html = fs.readFileSync(path.join(referenceDir, name + '.html'), 'utf8');
            const layoutFile = path.join(referenceDir, name + '.layout');
            const lines = parseLayout(fs.readFileSync(layoutFile, 'utf8'));
            placeLines(lines);
            const withFont = /<head>/i.test(html) ? html.replace(/<head>/i, '<head>' + fontStyle) : fontStyle + html;
            await page.setContent(withFont, {waitUntil: 'load'});
            const fontReady = await page.evaluate(async () => {
                await document.fonts.ready;
                return document.fonts.check('10px "Orvel Test"');
            });
            if (!fontReady) {
                console.log(`${name}: the test font did not load; page skipped`);
                ++disagreements;
                continue;
            }
            const measured = await page.evaluate(measureInPage);
            const problems = compare(name, lines, measured);
            disagreements += problems.length;
            if (!problems.length)
                console.log(`${name}: agrees`);
            for (const p of problems)
                console.log(`${name}: ${p}`);
        }
    } finally {
        await browser.close();
    }
    process.exitCode = disagreements ? 1 : 0;
}

main().catch((e) => {
    console.error(`compare-reference-firefox: ${e && e.stack ? e.stack : e}`);
    process.exitCode = 2;
});
