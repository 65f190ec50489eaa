#!/usr/bin/env python3
"""Plays a level headless as a player would and writes what it pressed as a scenario script.

The bot drives the runner through standard input (`wildbite --headless --script -`): it
reads where the player, the animals and the camera stand, steers with the joystick axes as
the on-screen stick steers (directly: the stick points where the snake goes on the screen,
up the stick being the way the camera looks) and presses the bite button, nothing else. The commands that change the game (axis, frames, click) are what
it writes out, so the script replays the same play exactly (same seed, fixed frame time);
the scenario's checks follow them. Used to make tests/scenarios/level*_win.script:

  tools/record_scenario.py build/dev/app/wildbite level4 > tests/scenarios/level4_win.script
  tools/record_scenario.py build/dev/app/wildbite level4 --careless > .../level4_lose.script

A plan names the level, the menu button that opens it, the targets (animals to kill, in
any order, or points to walk to) and the checks printed once the clear panel is up.
"""

import math
import shutil
import subprocess
import sys
import tempfile

ATTACK = "/LevelUI/Play/Controls/Attack/Layout1"
STEP_FRAMES = 3          # frames between two looks at the field
CLICK_EVERY = 6          # frames between two bites, as a quick thumb does
MELEE_REACH = 3.3        # from the player's centre, a little inside the bite ray's reach
FACE_TOLERANCE = 7.0     # degrees off the target that still bites it
NUDGE = 0.3              # the stick's travel that turns the snake to an animal within reach

PLANS = {
    "level2": {"level": 2, "kill": ["/Goat"]},
    "level3": {"level": 3, "walk": [(-6.0, 46.0)]},
    "level4": {"level": 4, "kill": ["/Rat1", "/Rat2", "/Rat3", "/Rat4", "/Rat5"]},
    "level5": {"level": 5, "kill": ["/Guard"], "walk": [(4.0, 24.0), (0.0, 34.0)]},
    "level6": {"level": 6, "kill": ["/Rabbit1", "/Rabbit2", "/Deer"]},
    "level7": {"level": 7, "kill": ["/Boar1", "/Boar2", "/Boar3", "/Boar4"]},
}


# Careless plays: walk up to an animal (or stay at the start) and stand there, biting
# nothing, until the health bar is empty.
CARELESS = {
    "level2": {"level": 2, "approach": "/Wolf", "stop": 1.5},
    "level3": {"level": 3},
    "level4": {"level": 4, "approach": "/Rat1", "stop": 1.4},
    "level5": {"level": 5, "approach": "/Guard", "stop": 1.3},
    "level6": {"level": 6, "approach": "/Bear1", "stop": 2.5},
    "level7": {"level": 7},
}


def prelude(level):
    """From a fresh save to the level's play panel, through the menu."""
    build = level + 1
    return [
        f"pref unlocklevel {build - 1}",
        "frames 1",
        "click /Canvas/Skip",
        "frames 2",
        "click /Canvas/Home/Play",
        "frames 1",
        f"click /Canvas/Levels/Level{level}",
        "click /Canvas/Levels/Play",
        "wait 3.5",
        "scene",
        "click /LevelUI/Start/Box/Go",
        "frames 1",
    ]


class Runner:
    def __init__(self, program, seed):
        self.data = tempfile.mkdtemp()
        self.proc = subprocess.Popen(
            [program, "--headless", "--script", "-", "--data-dir", self.data, "--seed", str(seed)],
            stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True,
            bufsize=1)
        self.sent = []
        self.axes = {"Horizontal": None, "Vertical": None}

    def enter_level(self, level):
        for line in prelude(level):
            self.send(line)
            if line == "scene":
                self.ask("time")  # wait for the load

    def hold(self, axis, value):
        """Holds a joystick axis; only a change of its value is sent (and written)."""
        value = round(value, 2) + 0.0
        if self.axes[axis] != value:
            self.axes[axis] = value
            self.send(f"axis {axis} {value:g}")

    def point_stick(self, degrees, length):
        """Holds the stick `length` along `degrees` (0 up the stick, 90 right)."""
        self.hold("Horizontal", math.sin(math.radians(degrees)) * length)
        self.hold("Vertical", math.cos(math.radians(degrees)) * length)

    def send(self, line, record=True):
        if record:
            # Frames in a row make one command.
            if line.startswith("frames ") and self.sent and self.sent[-1].startswith("frames "):
                total = int(self.sent[-1].split()[1]) + int(line.split()[1])
                self.sent[-1] = f"frames {total}"
            else:
                self.sent.append(line)
        self.proc.stdin.write(line + "\n")
        self.proc.stdin.flush()

    def ask(self, line):
        """A printing command: its one answer line (lines printed before it are skipped)."""
        self.send(line, record=False)
        prefix = (line[4:] if line.startswith("get ") else line) + " = "
        while True:
            answer = self.proc.stdout.readline()
            if not answer:
                raise RuntimeError("the runner stopped")
            if answer.startswith(prefix):
                return answer[len(prefix):].strip()

    def vector(self, path, what, component="Model"):
        return [float(v) for v in self.ask(f"get {path} {component}.{what}").split()]

    def camera_yaw(self):
        return self.vector("/Stage/Camera", "rotation", "Camera")[1]

    def close(self):
        self.proc.stdin.close()
        self.proc.wait()
        shutil.rmtree(self.data, ignore_errors=True)


def yaw_to(dx, dz):
    return math.degrees(math.atan2(dx, dz))


def wrap(angle):
    return (angle + 180.0) % 360.0 - 180.0


def play(program, name, seed=1, limit=170.0):
    plan = PLANS[name]
    run = Runner(program, seed)
    run.enter_level(plan["level"])
    hold = run.hold
    kills = list(plan.get("kill", []))
    walks = list(plan.get("walk", []))
    frames_since_click = CLICK_EVERY
    elapsed = 0.0

    while elapsed < limit:
        if run.ask("active /LevelUI/Clear") == "true" or run.ask("active /LevelUI/Fail") == "true":
            break
        position = run.vector("/Player", "position")
        yaw = run.vector("/Player", "rotation")[1]
        # A dead animal leaves the list for good (the guard is removed later on).
        kills = [k for k in kills if float(run.ask(f"fill {k}/HealthBar/Back/Fill")) > 0.0]
        target = None
        if kills:
            def dist(path):
                p = run.vector(path, "position")
                return math.hypot(p[0] - position[0], p[2] - position[2]), p
            target_path = min(kills, key=lambda k: dist(k)[0])
            distance, point = dist(target_path)
            target = (point[0], point[2])
            melee = True
        elif walks:
            target = walks[0]
            distance = math.hypot(target[0] - position[0], target[1] - position[2])
            melee = False
            if distance < 0.8:
                walks.pop(0)
                continue
        if target is None:
            hold("Horizontal", 0.0)
            hold("Vertical", 0.0)
            break
        way = yaw_to(target[0] - position[0], target[1] - position[2])
        off = wrap(way - yaw)
        on_screen = wrap(way - run.camera_yaw())
        facing = abs(off) < FACE_TOLERANCE
        if melee and distance < MELEE_REACH:
            # A nudge turns the snake to the animal; facing it, let go and bite.
            run.point_stick(on_screen, 0.0 if facing else NUDGE)
        else:
            run.point_stick(on_screen, 1.0)
        if melee and distance < MELEE_REACH and facing and frames_since_click >= CLICK_EVERY:
            run.send(f"click {ATTACK}")
            frames_since_click = 0
        run.send(f"frames {STEP_FRAMES}")
        frames_since_click += STEP_FRAMES
        elapsed += STEP_FRAMES / 60.0
    hold("Horizontal", 0.0)
    hold("Vertical", 0.0)
    run.close()
    return run.sent, elapsed


def lose(program, name, seed=1, limit=120.0):
    plan = CARELESS[name]
    run = Runner(program, seed)
    run.enter_level(plan["level"])
    hold = run.hold
    elapsed = 0.0
    arrived = "approach" not in plan
    while elapsed < limit and float(run.ask("fill /LevelUI/Play/Health/Fill")) > 0.0:
        if not arrived:
            position = run.vector("/Player", "position")
            point = run.vector(plan["approach"], "position")
            distance = math.hypot(point[0] - position[0], point[2] - position[2])
            way = yaw_to(point[0] - position[0], point[2] - position[2])
            arrived = distance < plan["stop"]
            run.point_stick(wrap(way - run.camera_yaw()), 0.0 if arrived else 1.0)
        run.send(f"frames {STEP_FRAMES}")
        elapsed += STEP_FRAMES / 60.0
    run.close()
    return run.sent, elapsed


def main():
    program, name = sys.argv[1], sys.argv[2]
    careless = len(sys.argv) > 3 and sys.argv[3] == "--careless"
    lines, elapsed = (lose if careless else play)(program, name)
    level = (CARELESS if careless else PLANS)[name]["level"]
    if careless:
        print(f"# Level {level} lost from a fresh save by a careless player who stands by the")
        print("# animals without biting (recorded by tools/record_scenario.py --careless; "
              f"about {elapsed:.0f} s of play).")
    else:
        print(f"# Level {level} won from a fresh save, through the menu, with the stick and")
        print("# the bite button only (recorded by tools/record_scenario.py; "
              f"about {elapsed:.0f} s of play).")
    print("\n".join(lines))


if __name__ == "__main__":
    main()
