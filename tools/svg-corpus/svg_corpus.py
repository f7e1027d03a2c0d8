#!/usr/bin/python3
"""A corpus of real SVG files, drawn by orvel-render, rsvg-convert and firefox-esr, and scored.

The files come from icon sets on the npm registry and from Debian packages (icon themes and
documentation with diagrams), fetched once into a cache folder with the ordinary clients
(`npm pack`, `apt-get download`); none of them is committed. From each source a fixed share of
its files is taken, in name order, so that every run scores the same files.

Every file is drawn at the same size by the three programs: its longer side 512 pixels, the other
by its own aspect ratio, composited on white. A drawing with a size of its own is given that size
(width and height written into a copy of the file, with a viewBox of its old size when it had
none); one without a size (both 100 %) is drawn as it is, into a view or window of that size.

Score of a picture against firefox-esr's: the smaller of
  - shapes: the share of the drawn pixels of each picture that have a drawn pixel of the other
    within 1 pixel (the smaller of the two shares), and
  - colours: the share of the pixels drawn in either picture whose colour, within 32 in every
    channel, is found within 1 pixel in the other.
A pixel is drawn when it differs from white by more than 24 (summed over the channels). Two blank
pictures score 1.

Usage:
  tools/svg-corpus/svg_corpus.py fetch [--cache DIR]
  tools/svg-corpus/svg_corpus.py score --render PATH [--cache DIR] [--out DIR] [--jobs N] [--limit N]
  tools/svg-corpus/svg_corpus.py list [--cache DIR]

`score` prints one line a file (score against firefox-esr of ours and of rsvg-convert's) and the
shares of files at or above 0.90; with --out it keeps the three pictures of every file below 0.90.
Needs Debian's firefox-esr, librsvg2-bin, python3-numpy and python3-pil, and npm.
"""

import argparse
import concurrent.futures
import hashlib
import os
import re
import shutil
import subprocess
import sys
import tarfile
import tempfile

LONGER_SIDE = 512

# Icon and illustration sets on the npm registry: (package, folder inside it that holds the files,
# or "" for all of the package's SVG files). Icon collections, no renderer's files.
NPM_SOURCES = [
    ("bootstrap-icons", "icons/"),
    ("feather-icons", "dist/icons/"),
    ("@mdi/svg", "svg/"),
    ("simple-icons", "icons/"),
    ("@fortawesome/fontawesome-free", "svgs/"),
    ("@twemoji/svg", ""),
    ("flag-icons", "flags/4x3/"),
    ("cryptocurrency-icons", "svg/color/"),
    ("devicon", "icons/"),
    ("@primer/octicons", "build/svg/"),
    ("@tabler/icons", "icons/outline/"),
]

# Debian packages: (package, folder inside it). Icon themes and documentation diagrams.
DEBIAN_SOURCES = [
    ("adwaita-icon-theme", "usr/share/icons/Adwaita/scalable/"),
    ("breeze-icon-theme", "usr/share/icons/breeze/"),
    ("elementary-icon-theme", "usr/share/icons/elementary/"),
    ("doxygen-doc", "usr/share/doc/"),
    ("postgresql-doc-15", "usr/share/doc/"),
    ("gnuplot-doc", "usr/share/doc/"),
]

# Files taken from each source.
PER_SOURCE = 25


def cache_dir(args):
    return os.path.abspath(args.cache or os.path.join(os.environ.get("XDG_CACHE_HOME",
                                                                     os.path.expanduser("~/.cache")),
                                                      "orvel-svg-corpus"))


def source_dir(cache, kind, name):
    return os.path.join(cache, kind, name.replace("/", "__").lstrip("@"))


def fetch_npm(cache, package):
    target = source_dir(cache, "npm", package)
    if os.path.isdir(target):
        return target
    with tempfile.TemporaryDirectory() as scratch:
        subprocess.run(["npm", "pack", "--silent", "--pack-destination", scratch, package], check=True,
                       stdout=subprocess.DEVNULL)
        tarballs = [f for f in os.listdir(scratch) if f.endswith(".tgz")]
        if not tarballs:
            raise RuntimeError("npm pack gave no tarball for " + package)
        partial = target + ".partial"
        shutil.rmtree(partial, ignore_errors=True)
        os.makedirs(partial)
        with tarfile.open(os.path.join(scratch, tarballs[0])) as archive:
            for member in archive.getmembers():
                # Only the drawings, and only inside the package's folder.
                if member.isfile() and member.name.endswith(".svg") and ".." not in member.name.split("/"):
                    member.name = member.name.split("/", 1)[1] if "/" in member.name else member.name
                    archive.extract(member, partial)
        os.rename(partial, target)
    return target


def fetch_debian(cache, package):
    target = source_dir(cache, "debian", package)
    if os.path.isdir(target):
        return target
    with tempfile.TemporaryDirectory() as scratch:
        subprocess.run(["apt-get", "download", "-q", package], cwd=scratch, check=True, stdout=subprocess.DEVNULL)
        debs = [f for f in os.listdir(scratch) if f.endswith(".deb")]
        if not debs:
            raise RuntimeError("apt-get download gave no package for " + package)
        partial = target + ".partial"
        shutil.rmtree(partial, ignore_errors=True)
        os.makedirs(os.path.dirname(partial), exist_ok=True)
        subprocess.run(["dpkg-deb", "-x", os.path.join(scratch, debs[0]), partial], check=True)
        # Only the drawings are kept.
        for root, _, files in os.walk(partial, topdown=False):
            for name in files:
                path = os.path.join(root, name)
                if not name.endswith(".svg") or os.path.islink(path):
                    os.remove(path)
        os.rename(partial, target)
    return target


def sources(cache):
    for package, folder in NPM_SOURCES:
        yield "npm", package, folder
    for package, folder in DEBIAN_SOURCES:
        yield "debian", package, folder


def corpus_files(cache):
    """The files scored, in a fixed order: PER_SOURCE of each source, spread over its sorted list.
    A file whose bytes another file of the corpus has already is left out (documentation ships the
    same logo in every example)."""
    chosen = []
    seen = set()
    for kind, package, folder in sources(cache):
        base = os.path.join(source_dir(cache, kind, package), folder)
        if not os.path.isdir(base):
            continue
        files = []
        for root, _, names in os.walk(base):
            for name in names:
                path = os.path.join(root, name)
                if name.endswith(".svg") and not os.path.islink(path) and os.path.getsize(path) > 0:
                    files.append(path)
        files.sort()
        distinct = []
        for path in files:
            with open(path, "rb") as f:
                digest = hashlib.sha1(f.read()).hexdigest()
            if digest not in seen:
                seen.add(digest)
                distinct.append(path)
        files = distinct
        if not files:
            continue
        step = max(1, len(files) // PER_SOURCE)
        chosen.extend(files[::step][:PER_SOURCE])
    return chosen


# Sizes.

UNITS = {"": 1.0, "px": 1.0, "pt": 96 / 72, "pc": 16.0, "mm": 96 / 25.4, "cm": 96 / 2.54, "in": 96.0}


def root_tag(text):
    """The start tag of the root svg element: (start, end) in the text, or None."""
    position = 0
    while True:
        match = re.compile(r"<svg[\s>/]").search(text, position)
        if not match:
            return None
        # Not inside a comment.
        comment = text.rfind("<!--", 0, match.start())
        if comment >= 0 and text.find("-->", comment) > match.start():
            position = match.end()
            continue
        end = text.find(">", match.start())
        return (match.start(), end + 1) if end > 0 else None


def attribute(tag, name):
    match = re.search(r"[\s]" + name + r"\s*=\s*(\"[^\"]*\"|'[^']*')", tag)
    return match.group(1)[1:-1].strip() if match else None


def length(value):
    """A length in pixels, or None for none, a percentage or a unit of the font."""
    if value is None:
        return None
    match = re.fullmatch(r"([+-]?(?:\d+\.?\d*|\.\d+)(?:[eE][+-]?\d+)?)\s*([a-z%]*)", value.strip())
    if not match or match.group(2) not in UNITS:
        return None
    number = float(match.group(1)) * UNITS[match.group(2)]
    return number if number > 0 else None


def prepare(path, scratch):
    """The file to draw and its size: (file, width, height, own size). None when it has no size at all."""
    with open(path, "rb") as f:
        raw = f.read()
    text = raw.decode("utf-8", "replace")
    tag_range = root_tag(text)
    if not tag_range:
        return None
    tag = text[tag_range[0]:tag_range[1]]
    width = length(attribute(tag, "width"))
    height = length(attribute(tag, "height"))
    view_box = attribute(tag, "viewBox")
    box = None
    if view_box:
        numbers = re.split(r"[\s,]+", view_box.strip())
        try:
            box = [float(n) for n in numbers]
        except ValueError:
            box = None
        if box is not None and (len(box) != 4 or box[2] <= 0 or box[3] <= 0):
            box = None
    if width and height:
        aspect = width / height
    elif box:
        aspect = box[2] / box[3]
        if width:
            height = width / aspect
        elif height:
            width = height * aspect
    else:
        return None
    if aspect >= 1:
        w, h = LONGER_SIDE, max(1, round(LONGER_SIDE / aspect))
    else:
        w, h = max(1, round(LONGER_SIDE * aspect)), LONGER_SIDE
    has_size = attribute(tag, "width") is not None or attribute(tag, "height") is not None
    if not has_size:
        return path, w, h, False
    # The drawing's own size becomes the scored one: width and height replaced, the old size kept
    # as the viewBox when there is none.
    new_tag = re.sub(r"(\s)(width|height)\s*=\s*(\"[^\"]*\"|'[^']*')", r"\1", tag)
    extra = ' width="%d" height="%d"' % (w, h)
    if not box:
        extra += ' viewBox="0 0 %g %g"' % (width, height)
    new_tag = new_tag[:4] + extra + new_tag[4:]
    copy = os.path.join(scratch, "drawing.svg")
    with open(copy, "w", encoding="utf-8") as f:
        f.write(text[:tag_range[0]] + new_tag + text[tag_range[1]:])
    return copy, w, h, True


# Drawing.

def render_ours(render, svg, w, h, out, takes_height):
    command = [render, svg, out, "--width", str(w)]
    if takes_height:
        command += ["--height", str(h)]
    environment = dict(os.environ, QT_QPA_PLATFORM="offscreen", ASAN_OPTIONS="detect_leaks=0")
    subprocess.run(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=120, env=environment)


def render_rsvg(svg, w, h, out):
    subprocess.run(["rsvg-convert", "-b", "white", "-w", str(w), "-h", str(h), "-o", out, svg],
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=120)


def render_firefox(svg, w, h, out, scratch):
    profile = os.path.join(scratch, "profile")
    os.makedirs(profile, exist_ok=True)
    environment = dict(os.environ, HOME=scratch, MOZ_HEADLESS="1")
    subprocess.run(["firefox-esr", "--headless", "--no-remote", "--profile", profile, "--screenshot", out,
                    "--window-size", "%d,%d" % (w, h), "file://" + os.path.abspath(svg)],
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=120, env=environment)


def load(path, w, h):
    """The picture as an h x w x 3 array of floats on white, cut or filled out to w x h; None when missing."""
    import numpy
    from PIL import Image
    if not os.path.exists(path):
        return None
    try:
        image = Image.open(path)
        image.load()
    except OSError:
        return None
    image = image.convert("RGBA")
    white = Image.new("RGBA", image.size, (255, 255, 255, 255))
    image = Image.alpha_composite(white, image).convert("RGB")
    canvas = Image.new("RGB", (w, h), (255, 255, 255))
    canvas.paste(image, (0, 0))
    return numpy.asarray(canvas, dtype=numpy.int16)


def near(mask):
    """Every pixel within 1 pixel of a set one."""
    import numpy
    padded = numpy.pad(mask, 1)
    grown = numpy.zeros_like(mask)
    for dy in (0, 1, 2):
        for dx in (0, 1, 2):
            grown |= padded[dy:dy + mask.shape[0], dx:dx + mask.shape[1]]
    return grown


def colour_found(a, b):
    """For each pixel of a, whether a pixel within 1 pixel of it in b has its colour within 32."""
    import numpy
    h, w, _ = a.shape
    padded = numpy.pad(b, ((1, 1), (1, 1), (0, 0)), mode="edge")
    found = numpy.zeros((h, w), dtype=bool)
    for dy in (0, 1, 2):
        for dx in (0, 1, 2):
            found |= (numpy.abs(a - padded[dy:dy + h, dx:dx + w]) <= 32).all(axis=2)
    return found


def score(ours, reference):
    import numpy
    if ours is None or reference is None:
        return 0.0
    drawn_ours = (255 - ours).sum(axis=2) > 24
    drawn_reference = (255 - reference).sum(axis=2) > 24
    total_ours = int(drawn_ours.sum())
    total_reference = int(drawn_reference.sum())
    if total_ours == 0 and total_reference == 0:
        return 1.0
    if total_ours == 0 or total_reference == 0:
        return 0.0
    shapes = min((drawn_ours & near(drawn_reference)).sum() / total_ours,
                 (drawn_reference & near(drawn_ours)).sum() / total_reference)
    either = drawn_ours | drawn_reference
    matched = colour_found(ours, reference) & colour_found(reference, ours) & either
    colours = matched.sum() / either.sum()
    return float(min(shapes, colours))


def takes_height_option(render):
    try:
        usage = subprocess.run([render, "--help"], capture_output=True, text=True, timeout=60,
                               env=dict(os.environ, QT_QPA_PLATFORM="offscreen", ASAN_OPTIONS="detect_leaks=0"))
    except (OSError, subprocess.TimeoutExpired):
        return False
    return "--height" in usage.stdout


def score_file(path, render, takes_height, keep):
    with tempfile.TemporaryDirectory() as scratch:
        prepared = prepare(path, scratch)
        if not prepared:
            return path, None, None, "no size"
        svg, w, h, _ = prepared
        ours_file = os.path.join(scratch, "ours.png")
        rsvg_file = os.path.join(scratch, "rsvg.png")
        firefox_file = os.path.join(scratch, "firefox.png")
        try:
            render_ours(render, svg, w, h, ours_file, takes_height)
        except subprocess.TimeoutExpired:
            pass
        try:
            render_rsvg(svg, w, h, rsvg_file)
        except subprocess.TimeoutExpired:
            pass
        try:
            render_firefox(svg, w, h, firefox_file, scratch)
        except subprocess.TimeoutExpired:
            pass
        firefox = load(firefox_file, w, h)
        if firefox is None:
            return path, None, None, "firefox drew nothing"
        ours_score = score(load(ours_file, w, h), firefox)
        rsvg_score = score(load(rsvg_file, w, h), firefox)
        if keep and ours_score < 0.9:
            stem = os.path.join(keep, re.sub(r"[^A-Za-z0-9._-]", "_", os.path.relpath(path, "/"))[-120:])
            for name, source in (("ours", ours_file), ("rsvg", rsvg_file), ("firefox", firefox_file)):
                if os.path.exists(source):
                    shutil.copy(source, "%s.%s.png" % (stem, name))
        return path, ours_score, rsvg_score, ""


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("command", choices=["fetch", "score", "list"])
    parser.add_argument("--cache")
    parser.add_argument("--render", help="the orvel-render program to score")
    parser.add_argument("--out", help="keeps the pictures of files scoring below 0.90 here")
    parser.add_argument("--jobs", type=int, default=4)
    parser.add_argument("--limit", type=int, default=0, help="scores only the first N files")
    args = parser.parse_args()
    cache = cache_dir(args)

    if args.command == "fetch":
        os.makedirs(cache, exist_ok=True)
        failed = 0
        for kind, package, _ in sources(cache):
            try:
                (fetch_npm if kind == "npm" else fetch_debian)(cache, package)
                print("fetched %s %s" % (kind, package))
            except (subprocess.CalledProcessError, RuntimeError, OSError) as error:
                failed += 1
                print("could not fetch %s %s: %s" % (kind, package, error), file=sys.stderr)
        print("%d files in the corpus" % len(corpus_files(cache)))
        return 1 if failed else 0

    files = corpus_files(cache)
    if args.command == "list":
        for path in files:
            print(path)
        return 0

    if not args.render:
        parser.error("score needs --render")
    if args.limit:
        files = files[:args.limit]
    if args.out:
        os.makedirs(args.out, exist_ok=True)
    takes_height = takes_height_option(args.render)
    results = []
    with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
        futures = [pool.submit(score_file, path, args.render, takes_height, args.out) for path in files]
        for future in futures:
            path, ours, rsvg, note = future.result()
            results.append((path, ours, rsvg))
            shown = os.path.relpath(path, cache)
            if ours is None:
                print("skipped  %s (%s)" % (shown, note))
            else:
                print("%.3f %.3f %s" % (ours, rsvg, shown))
            sys.stdout.flush()
    scored = [r for r in results if r[1] is not None]
    if not scored:
        print("no file was scored")
        return 1
    ours_share = sum(1 for r in scored if r[1] >= 0.9) / len(scored)
    rsvg_share = sum(1 for r in scored if r[2] >= 0.9) / len(scored)
    print("%d files scored: %.1f %% within 0.90 of firefox-esr (rsvg-convert: %.1f %%)"
          % (len(scored), 100 * ours_share, 100 * rsvg_share))
    return 0


if __name__ == "__main__":
    sys.exit(main())
