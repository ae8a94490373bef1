#!/usr/bin/env python3
"""Runs zel-icon.exe and its bare references side by side under the harness's Wine and prints
each figure with its ratio and its goal. Called by scripts/bench.sh, which starts the harness
(DISPLAY, WINEPREFIX and a running wineserver) and builds the programs.

  measure.py ZEL_ICON_EXE BENCH_DIR RECORD_MAKER_EXE WORK_DIR

Runs alternate between the two programs of a figure (zel-icon first in even rounds, the bare
reference first in odd ones); every figure is the median of its runs, with min and max beside
it. Whole processes are measured: wall time and peak memory as the kernel reports them for the
Wine process, CPU time from /proc. The first drawn frame is the first SwapBuffers that Wine's
"wgl" trace stamps (its clock is CLOCK_MONOTONIC_RAW in milliseconds, the clock the start is
taken with); the same trace counts the frames presented while the window idles.
"""
import os
import re
import signal
import statistics
import subprocess
import sys
import time

WINE = os.environ.get("ZEL_WINE", "/usr/lib/wine/wine64")
ROUNDS_CONSOLE = int(os.environ.get("BENCH_CONSOLE_ROUNDS", "21"))
# The start figures swing with the machine's load: 25 alternating starts make their medians
# steady to a few per cent, and the CPU time until idle moves less than the wall time.
ROUNDS_START = int(os.environ.get("BENCH_START_ROUNDS", "25"))
ROUNDS_IDLE = int(os.environ.get("BENCH_IDLE_ROUNDS", "3"))
IDLE_SECONDS = float(os.environ.get("BENCH_IDLE_SECONDS", "16"))
SETTLE_SECONDS = 3.0  # after the first frame or a pointer move, before anything is read
TICKS = os.sysconf("SC_CLK_TCK")
POINTER_OVER = (960, 540)  # the middle of the main monitor, where both windows are centred
POINTER_OFF = (1920 + 640, 512)  # the middle of the second monitor
SWAP = re.compile(r"^(\d+\.\d+):[0-9a-f]+:trace:wgl:glxdrv_wglSwapBuffers", re.M)


def now_ms():
    return time.clock_gettime(time.CLOCK_MONOTONIC_RAW) * 1000.0


def spawn(args, stdout=os.devnull, stderr=os.devnull, debug="-all"):
    env = dict(os.environ, WINEDEBUG=debug)
    actions = [
        (os.POSIX_SPAWN_OPEN, 0, os.devnull, os.O_RDONLY, 0),
        (os.POSIX_SPAWN_OPEN, 1, stdout, os.O_WRONLY | os.O_CREAT | os.O_TRUNC, 0o644),
        (os.POSIX_SPAWN_OPEN, 2, stderr, os.O_WRONLY | os.O_CREAT | os.O_TRUNC, 0o644),
    ]
    start = now_ms()
    return os.posix_spawn(WINE, [WINE] + args, env, file_actions=actions), start


def windows_path(path):
    return "Z:" + os.path.abspath(path).replace("/", "\\")


def launcher_running(launcher_name):
    for pid in os.listdir("/proc"):
        if not pid.isdigit():
            continue
        try:
            with open(f"/proc/{pid}/cmdline", "rb") as f:
                if launcher_name.encode() in f.read():
                    return True
        except OSError:
            pass
    return False


def run_once(args, out, launcher_name=None):
    """One whole process: (wall ms, peak KiB). Waits for a launcher it started to end too."""
    pid, start = spawn(args, stdout=out)
    _, status, usage = os.wait4(pid, 0)
    wall = now_ms() - start
    if os.waitstatus_to_exitcode(status) != 0:
        sys.exit(f"bench: {' '.join(args)} exited with {os.waitstatus_to_exitcode(status)}")
    if launcher_name:
        deadline = time.time() + 10
        while launcher_running(launcher_name) and time.time() < deadline:
            time.sleep(0.02)
    return wall, usage.ru_maxrss


def cpu_ticks(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return int(fields[11]) + int(fields[12])  # utime, stime


def resident_kib(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    return 0


def wineserver_pid():
    prefix = os.environ["WINEPREFIX"].encode()
    for pid in os.listdir("/proc"):
        if not pid.isdigit():
            continue
        try:
            if not os.path.basename(os.readlink(f"/proc/{pid}/exe")).startswith("wineserver"):
                continue
            with open(f"/proc/{pid}/environ", "rb") as f:
                if b"WINEPREFIX=" + prefix + b"\0" in f.read():
                    return int(pid)
        except OSError:
            pass
    sys.exit("bench: no wineserver for this prefix")


def pointer(at):
    subprocess.run(["xdotool", "mousemove", str(at[0]), str(at[1])], check=True)


def swap_stamps(trace):
    with open(trace, errors="replace") as f:
        return [float(m.group(1)) * 1000.0 for m in SWAP.finditer(f.read())]


def idle(pid, others, trace):
    """CPU % of a core of the process and of the others (wineserver, Xorg), and frames presented."""
    first = now_ms()
    before = [cpu_ticks(p) for p in [pid] + others]
    time.sleep(IDLE_SECONDS)
    after = [cpu_ticks(p) for p in [pid] + others]
    last = now_ms()
    seconds = (last - first) / 1000.0
    share = [100.0 * (a - b) / TICKS / seconds for a, b in zip(after, before)]
    frames = sum(1 for t in swap_stamps(trace) if first <= t <= last)
    return share[0], sum(share[1:]), frames


def window_round(exe, work, others, figures, who, idle_too):
    pointer(POINTER_OFF)
    trace = os.path.join(work, "window.trace")
    pid, start = spawn([exe], stderr=trace, debug="+timestamp,+wgl")
    deadline = time.time() + 60
    while not swap_stamps(trace):
        if time.time() > deadline:
            sys.exit(f"bench: {exe} drew no frame")
        time.sleep(0.005)
    figures["start to first drawn frame, ms"][who].append(swap_stamps(trace)[0] - start)
    time.sleep(SETTLE_SECONDS)
    figures["  CPU time from start until idle, ms"][who].append(cpu_ticks(pid) * 1000.0 / TICKS)
    figures["resident memory of the idle window, MiB"][who].append(resident_kib(pid) / 1024.0)
    for place, at in (("off", POINTER_OFF), ("over", POINTER_OVER)) if idle_too else ():
        pointer(at)
        time.sleep(SETTLE_SECONDS)
        process, outside, frames = idle(pid, others, trace)
        figures[f"idle window, pointer {place} it, % of a core"][who].append(process)
        figures[f"  pointer {place}: wineserver and Xorg, % of a core"][who].append(outside)
        figures[f"  frames presented in {IDLE_SECONDS:g} s, pointer {place}"][who].append(frames)
    os.kill(pid, signal.SIGTERM)
    os.wait4(pid, 0)
    time.sleep(1.0)  # Wine tears the window down after the process has gone



# Goal of each figure: (kind, limit); "ratio" compares zel-icon's median with the bare one's,
# "core" is an absolute share of a core for zel-icon.
GOALS = {
    "idle window, pointer over it, % of a core": ("core", 1.0),
    "idle window, pointer off it, % of a core": ("core", 1.0),
    # No more than before the fonts were baked on demand: 121.9 MiB against the bare 105.8.
    "resident memory of the idle window, MiB": ("ratio", 1.15),
    "start to first drawn frame, ms": ("ratio", 1.2),
    "  CPU time from start until idle, ms": ("ratio", 1.3),
    "--list, wall time, ms": ("ratio", 1.1),
    "--list, peak memory, MiB": ("ratio", 1.2),
    "run of a matching record, wall time, ms": ("ratio", 1.1),
    "run of a matching record, peak memory, MiB": ("ratio", 1.2),
}


def spread(values):
    if not values:
        return "-"
    return f"{statistics.median(values):8.1f} [{min(values):.1f} .. {max(values):.1f}]"


def report(figures, order):
    print(f"{'figure':<48} {'zel-icon: median [min .. max]':<32} {'bare: median [min .. max]':<32} "
          f"{'ratio':>6}  goal")
    met_all = True
    for name in order:
        zel, bare = figures[name]["zel"], figures[name]["bare"]
        if not zel:
            print(f"{name:<48} not measured")
            continue
        ratio = ""
        if zel and bare and statistics.median(bare) > 0:
            ratio = f"{statistics.median(zel) / statistics.median(bare):6.2f}"
        goal = ""
        if name in GOALS:
            kind, limit = GOALS[name]
            value = statistics.median(zel) if kind == "core" else float(ratio)
            met = value <= limit
            met_all &= met
            goal = (f"<= {limit:g} % of a core" if kind == "core" else f"ratio <= {limit:g}") + \
                   ("  met" if met else "  NOT MET")
        elif name.startswith("  frames presented") and name.endswith("over"):
            off = figures[name.replace("over", "off")]["zel"]
            met = statistics.median(zel) <= statistics.median(off)
            met_all &= met
            goal = "no more than pointer off" + ("  met" if met else "  NOT MET")
        print(f"{name:<48} {spread(zel):<32} {spread(bare):<32} {ratio:>6}  {goal}")
    return met_all


def main():
    exe, bench_dir, record_maker, work = sys.argv[1:5]
    os.makedirs(work, exist_ok=True)
    bare_list = os.path.join(bench_dir, "bench_bare_list.exe")
    bare_run = os.path.join(bench_dir, "bench_bare_run.exe")
    bare_window = os.path.join(bench_dir, "bench_bare_window.exe")
    others = [wineserver_pid(), int(os.environ["HARNESS_XORG_PID"])]
    figures = {}

    def figure(name):
        figures.setdefault(name, {"zel": [], "bare": []})
        return name

    order = [figure(n) for n in (
        "idle window, pointer over it, % of a core", "  pointer over: wineserver and Xorg, % of a core",
        f"  frames presented in {IDLE_SECONDS:g} s, pointer over",
        "idle window, pointer off it, % of a core", "  pointer off: wineserver and Xorg, % of a core",
        f"  frames presented in {IDLE_SECONDS:g} s, pointer off",
        "resident memory of the idle window, MiB", "start to first drawn frame, ms",
        "  CPU time from start until idle, ms",
        "--list, wall time, ms", "--list, peak memory, MiB",
        "run of a matching record, wall time, ms", "run of a matching record, peak memory, MiB")]

    # The launcher of both runs is the bare run exe without arguments: it ends at once.
    made = subprocess.run([WINE, record_maker, windows_path(os.path.join(work, "icons")), "bench",
                           windows_path(bare_run), "0"], capture_output=True, text=True, stdin=subprocess.DEVNULL)
    if made.returncode != 0:
        sys.exit(f"bench: record_maker failed: {made.stdout}{made.stderr}")
    record = made.stdout.strip()
    out = os.path.join(work, "out.txt")
    launcher = os.path.basename(bare_run)
    pairs = {
        "--list": (([exe, "--list"], None), ([bare_list], None)),
        "run of a matching record": (([exe, "--run", record], launcher), ([bare_run, windows_path(bare_run)], launcher)),
    }
    for _ in range(2):  # warm the file cache for every program first
        for runs in pairs.values():
            for args, name in runs:
                run_once(args, out, name)
    for round_ in range(ROUNDS_CONSOLE):
        for label, runs in pairs.items():
            sides = [("zel", runs[0]), ("bare", runs[1])]
            for who, (args, name) in sides if round_ % 2 == 0 else reversed(sides):
                wall, peak = run_once(args, out, name)
                figures[f"{label}, wall time, ms"][who].append(wall)
                figures[f"{label}, peak memory, MiB"][who].append(peak / 1024.0)

    # The first rounds also idle; the rest only start, settle and end.
    rounds = max(ROUNDS_START, ROUNDS_IDLE)
    for round_ in range(rounds):
        sides = [("zel", exe), ("bare", bare_window)]
        for who, program in sides if round_ % 2 == 0 else reversed(sides):
            window_round(program, work, others, figures, who, round_ < ROUNDS_IDLE)
        print(f"bench: window round {round_ + 1} of {rounds} done", file=sys.stderr)

    print(f"{ROUNDS_CONSOLE} alternating runs of each console figure, {rounds} starts of each window, "
          f"{ROUNDS_IDLE} of them idle over {IDLE_SECONDS:g} s after {SETTLE_SECONDS:g} s to settle; "
          f"load average {os.getloadavg()[0]:.1f} on {os.cpu_count()} cores")
    met = report(figures, order)
    print("every goal met" if met else "some goals not met")


if __name__ == "__main__":
    main()
