#!/usr/bin/env python3
"""Power-cut campaigns on the virtual board.

Cuts an update at card block writes or flash operations by index, restarts
the device on what each cut left (optionally cutting the restart again), and
compares the end state with an uninterrupted run: the flash, the
co-processor's slots, every file of "/ext" (the pointer and session files
among them) and fsck.exfat's verdict on both partitions. One JSON line per
case.

  quor_campaign.py run   --sim SIM --mkcard MKCARD --card CARD --kind write|flash
                         [--flash-in FILE] [--torn BYTES] [--stride N | --sample N]
                         [--second-cut I,J,...] [-j N] [--shard K/N] [--out FILE]
  quor_campaign.py merge FILE... --report DIR

`run` plans every index of the kind (or every N-th, or N chosen with a fixed
seed), runs its share of the cases (`--shard K/N`: the cases whose position
modulo N is K - 1, the same on every machine) in -j processes, and writes
their lines sorted. `merge` joins the lines of several shards and writes the
report: cases.jsonl, report.md (the summary table) and outcome.png (the
outcome per cut index along the update, the stages as bands).
"""

import argparse
import hashlib
import json
import multiprocessing
import os
import random
import shutil
import struct
import subprocess
import sys
import tempfile
import zlib

SECTOR = 512


def run_sim(sim, args, timeout=300):
    """One quor-sim run; its summary as a dict (or the failure)."""
    p = subprocess.run([sim, "--quiet"] + args, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                       timeout=timeout)
    lines = [l for l in p.stdout.decode(errors="replace").splitlines() if l.startswith("{")]
    if not lines:
        return {"outcome": "no-summary", "exit": p.returncode,
                "stderr": p.stderr.decode(errors="replace")[-400:]}
    summary = json.loads(lines[-1])
    summary["exit"] = p.returncode
    return summary


def sparse_copy(src, dst, first=0, count=None):
    """Copies bytes [first, first + count) of src into dst, holes kept."""
    with open(src, "rb") as f, open(dst, "wb") as g:
        size = os.fstat(f.fileno()).st_size
        end = size if count is None else min(size, first + count)
        g.truncate(end - first)
        at = first
        while at < end:
            try:
                data = os.lseek(f.fileno(), at, os.SEEK_DATA)
            except OSError:
                break
            if data >= end:
                break
            hole = min(os.lseek(f.fileno(), data, os.SEEK_HOLE), end)
            f.seek(data)
            g.seek(data - first)
            left = hole - data
            while left > 0:
                chunk = f.read(min(left, 1 << 20))
                if not chunk:
                    break
                g.write(chunk)
                left -= len(chunk)
            at = hole


def partitions(image):
    """(start, sectors) of the MBR's two partitions: "/bkp", "/ext"."""
    with open(image, "rb") as f:
        mbr = f.read(SECTOR)
    out = []
    for i in range(2):
        entry = mbr[0x1BE + 16 * i: 0x1BE + 16 * (i + 1)]
        start, sectors = struct.unpack("<II", entry[8:16])
        out.append((start, sectors))
    return out


def fsck_verdicts(image, work):
    verdicts = {}
    for name, (start, sectors) in zip(("/bkp", "/ext"), partitions(image)):
        part = os.path.join(work, "part.img")
        sparse_copy(image, part, start * SECTOR, sectors * SECTOR)
        p = subprocess.run(["fsck.exfat", "-n", part], stdout=subprocess.PIPE,
                           stderr=subprocess.STDOUT)
        verdicts[name] = "clean" if p.returncode == 0 else "rc %d" % p.returncode
        os.remove(part)
    return verdicts


def tree_hashes(mkcard, image, work):
    """Every file of "/ext": its path and the SHA-256 of its content."""
    out = os.path.join(work, "ext")
    shutil.rmtree(out, ignore_errors=True)
    p = subprocess.run([mkcard, "get", image, "/ext", out], stdout=subprocess.PIPE,
                       stderr=subprocess.STDOUT)
    if p.returncode != 0:
        return {"<unreadable>": p.stdout.decode(errors="replace")[-200:]}
    hashes = {}
    for root, _, files in os.walk(out):
        for name in files:
            path = os.path.join(root, name)
            with open(path, "rb") as f:
                hashes["/ext/" + os.path.relpath(path, out)] = hashlib.sha256(f.read()).hexdigest()
    shutil.rmtree(out, ignore_errors=True)
    return hashes


def slots(coproc_dirs):
    """The co-processor's slots after all runs: a later run's image replaces an earlier one."""
    out = {}
    for d in coproc_dirs:
        if os.path.isdir(d):
            for name in sorted(os.listdir(d)):
                with open(os.path.join(d, name), "rb") as f:
                    out[name] = hashlib.sha256(f.read()).hexdigest()
    return out


def end_state(cfg, card, flash, coproc_dirs, work):
    with open(flash, "rb") as f:
        flash_hash = hashlib.sha256(f.read()).hexdigest()
    return {"flash": flash_hash, "coproc": slots(coproc_dirs),
            "ext": tree_hashes(cfg["mkcard"], card, work), "fsck": fsck_verdicts(card, work)}


def differences(state, reference):
    diffs = []
    if state["flash"] != reference["flash"]:
        diffs.append("flash")
    for name in sorted(set(state["coproc"]) | set(reference["coproc"])):
        if state["coproc"].get(name) != reference["coproc"].get(name):
            diffs.append("coproc:" + name)
    for path in sorted(set(state["ext"]) | set(reference["ext"])):
        a, b = state["ext"].get(path), reference["ext"].get(path)
        if a != b:
            diffs.append(path + (" (missing)" if a is None else " (extra)" if b is None else ""))
    for part, verdict in sorted(state["fsck"].items()):
        if verdict != "clean":
            diffs.append("fsck %s: %s" % (part, verdict))
    return diffs


def cut_flag(kind, index):
    return "--power-cut-at-%s=%d" % ("write" if kind == "write" else "flash", index)


def base_args(cfg):
    return ["--flash-in", cfg["flash_in"]] if cfg.get("flash_in") else []


def reference_run(cfg, work):
    """The uninterrupted run: its end state and how many writes of each kind it makes."""
    card = os.path.join(work, "card.img")
    flash = os.path.join(work, "flash.bin")
    coproc = os.path.join(work, "coproc")
    s = run_sim(cfg["sim"], ["--card", cfg["card"], "--card-out", card, "--flash-out", flash,
                             "--coproc-out", coproc, "--count-writes"] + base_args(cfg))
    if s.get("outcome") != "completed":
        sys.exit("quor_campaign: the uninterrupted run did not complete: %s" % json.dumps(s))
    state = end_state(cfg, card, flash, [coproc], work)
    os.remove(card)
    return state, s["writes"]


def run_case(job):
    cfg, case, reference = job
    work = tempfile.mkdtemp(prefix="quor-campaign-")
    try:
        card = os.path.join(work, "card.img")
        flash1, flash2 = os.path.join(work, "flash1.bin"), os.path.join(work, "flash2.bin")
        coproc = [os.path.join(work, "coproc%d" % i) for i in range(3)]
        args = ["--card", cfg["card"], "--card-out", card, "--flash-out", flash1,
                "--coproc-out", coproc[0], cut_flag(case["kind"], case["index"])]
        if case["kind"] == "write" and case["torn"]:
            args.append("--torn=%d" % case["torn"])
        cut = run_sim(cfg["sim"], args + base_args(cfg))
        line = dict(case)
        line["cut"] = {k: cut.get(k) for k in ("outcome", "stage", "percent", "virtual_ms", "status")}
        flash = flash1
        if case.get("second") is not None:
            # The restart is cut too, at its own write or operation of that index.
            second = run_sim(cfg["sim"], ["--card", card, "--flash-in", flash1, "--flash-out", flash2,
                                          "--coproc-out", coproc[1],
                                          cut_flag(case["kind"], case["second"])])
            line["second_cut"] = {k: second.get(k) for k in ("outcome", "stage", "percent")}
            flash = flash2
        final_flash = os.path.join(work, "final.bin")
        restart = run_sim(cfg["sim"], ["--card", card, "--flash-in", flash, "--flash-out", final_flash,
                                       "--coproc-out", coproc[2]])
        line["restart"] = {k: restart.get(k) for k in ("outcome", "stage", "percent", "status")}
        if os.path.exists(final_flash):
            diffs = differences(end_state(cfg, card, final_flash, coproc, work), reference)
        else:
            diffs = ["no flash after the restart"]
        line["differs"] = diffs
        line["recovered"] = restart.get("outcome") == "completed" and not diffs
        return line
    finally:
        shutil.rmtree(work, ignore_errors=True)


def plan(cfg, counts):
    total = counts["card"] if cfg["kind"] == "write" else counts["flash"]
    indexes = list(range(1, total + 1))
    if cfg.get("stride"):
        indexes = indexes[::cfg["stride"]]
    if cfg.get("sample") and cfg["sample"] < len(indexes):
        indexes = sorted(random.Random(cfg.get("seed", 1)).sample(indexes, cfg["sample"]))
    seconds = cfg.get("second_cut") or [None]
    torn = cfg.get("torn", 0) if cfg["kind"] == "write" else 0
    return [{"kind": cfg["kind"], "torn": torn, "index": i, "second": s}
            for i in indexes for s in seconds]


def order(line):
    return (line["kind"], line["torn"], line["index"], -1 if line.get("second") is None else line["second"])


def cmd_run(a):
    cfg = {"sim": a.sim, "mkcard": a.mkcard, "card": a.card, "flash_in": a.flash_in, "kind": a.kind,
           "torn": a.torn, "stride": a.stride, "sample": a.sample, "seed": a.seed,
           "second_cut": [int(x) for x in a.second_cut.split(",")] if a.second_cut else None}
    k, n = (int(x) for x in a.shard.split("/"))
    if not 1 <= k <= n:
        sys.exit("quor_campaign: --shard K/N needs 1 <= K <= N")
    work = tempfile.mkdtemp(prefix="quor-campaign-ref-")
    try:
        reference, counts = reference_run(cfg, work)
    finally:
        shutil.rmtree(work, ignore_errors=True)
    cases = [c for i, c in enumerate(plan(cfg, counts)) if i % n == k - 1]
    jobs = [(cfg, c, reference) for c in cases]
    with multiprocessing.Pool(a.jobs) as pool:
        lines = list(pool.imap_unordered(run_case, jobs))
    lines.sort(key=order)
    out = open(a.out, "w") if a.out else sys.stdout
    for line in lines:
        out.write(json.dumps(line, sort_keys=True) + "\n")
    if a.out:
        out.close()
    bad = sum(1 for l in lines if not l["recovered"])
    print("quor_campaign: %d cases, %d recovered, %d differ" % (len(lines), len(lines) - bad, bad),
          file=sys.stderr)


def write_png(path, width, height, pixels):
    """pixels: rows of (r, g, b) tuples."""
    raw = b"".join(b"\x00" + bytes(c for px in row for c in px) for row in pixels)

    def chunk(tag, data):
        return struct.pack(">I", len(data)) + tag + data + struct.pack(">I", zlib.crc32(tag + data))

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(raw, 9)))
        f.write(chunk(b"IEND", b""))


STAGE_COLOURS = [(40, 44, 52), (52, 58, 70), (44, 62, 80), (60, 52, 78), (70, 60, 44), (44, 70, 58)]


def cmd_merge(a):
    lines = {}
    for name in a.files:
        with open(name) as f:
            for text in f:
                if text.strip():
                    line = json.loads(text)
                    lines[json.dumps(order(line))] = line
    merged = sorted(lines.values(), key=order)
    os.makedirs(a.report, exist_ok=True)
    with open(os.path.join(a.report, "cases.jsonl"), "w") as f:
        for line in merged:
            f.write(json.dumps(line, sort_keys=True) + "\n")
    # The table: all cases, then by kind and stage at the cut.
    groups = {}
    for l in merged:
        key = (l["kind"] + (" torn %d" % l["torn"] if l["torn"] else ""),
               l["cut"].get("stage"), l["cut"].get("status"))
        g = groups.setdefault(key, [0, 0])
        g[0] += 1
        g[1] += 0 if l["recovered"] else 1
    bad = [l for l in merged if not l["recovered"]]
    with open(os.path.join(a.report, "report.md"), "w") as f:
        f.write("# Power-cut campaign\n\n%d cases, %d recovered, %d differ.\n\n" %
                (len(merged), len(merged) - len(bad), len(bad)))
        f.write("| cut at | stage at the cut | status | cases | recovered | differ |\n|---|---|---|---|---|---|\n")
        for (kind, stage, status), (n, b) in sorted(groups.items(), key=lambda kv: (kv[0][0], kv[0][1] or 0)):
            f.write("| %s | %s | %s | %d | %d | %d |\n" % (kind, stage, status, n, n - b, b))
        if bad:
            f.write("\n## Cases that differ\n\n")
            for l in bad:
                f.write("- %s %d%s: restart %s; %s\n" % (
                    l["kind"], l["index"], "" if l.get("second") is None else " then %d" % l["second"],
                    l["restart"].get("outcome"), ", ".join(l["differs"]) or "-"))
        f.write("\noutcome.png: one row per kind of cut, one column per cut index; "
                "the band behind shows the stage at the cut, green recovered, red differs.\n")
    # The picture: a row of 24 px per kind, 3 px per index.
    kinds = sorted({(l["kind"], l["torn"]) for l in merged})
    width = max([l["index"] for l in merged] + [1]) * 3
    rows = []
    for kind in kinds:
        by_index = {l["index"]: l for l in merged if (l["kind"], l["torn"]) == kind}
        for y in range(24):
            row = []
            for x in range(width):
                l = by_index.get(x // 3 + 1)
                if l is None:
                    row.append((20, 20, 20))
                elif 6 <= y < 18 and x % 3 != 2:
                    row.append((80, 200, 120) if l["recovered"] else (230, 70, 70))
                else:
                    row.append(STAGE_COLOURS[(l["cut"].get("stage") or 0) % len(STAGE_COLOURS)])
            rows.append(row)
        rows.append([(0, 0, 0)] * width)
    if rows:
        write_png(os.path.join(a.report, "outcome.png"), width, len(rows), rows)
    print("quor_campaign: %d cases, %d recovered, %d differ; report in %s" %
          (len(merged), len(merged) - len(bad), len(bad), a.report), file=sys.stderr)


def main():
    p = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    sub = p.add_subparsers(dest="command", required=True)
    r = sub.add_parser("run", help="plan and run a campaign (or one shard of it)")
    r.add_argument("--sim", required=True)
    r.add_argument("--mkcard", required=True)
    r.add_argument("--card", required=True)
    r.add_argument("--flash-in")
    r.add_argument("--kind", choices=("write", "flash"), required=True)
    r.add_argument("--torn", type=int, default=0, help="bytes of the torn block (write cuts)")
    r.add_argument("--stride", type=int, help="every N-th index")
    r.add_argument("--sample", type=int, help="N indexes chosen with --seed")
    r.add_argument("--seed", type=int, default=1)
    r.add_argument("--second-cut", help="indexes at which each restart is cut again")
    r.add_argument("-j", "--jobs", type=int, default=os.cpu_count())
    r.add_argument("--shard", default="1/1", help="K/N: the K-th of N shares")
    r.add_argument("--out", help="JSON lines here (default: standard output)")
    r.set_defaults(func=cmd_run)
    m = sub.add_parser("merge", help="join shards and write the report")
    m.add_argument("files", nargs="+")
    m.add_argument("--report", required=True)
    m.set_defaults(func=cmd_merge)
    a = p.parse_args()
    a.func(a)


if __name__ == "__main__":
    main()
