#!/usr/bin/python3
"""KelvoAI on a real X server, used as a user would use it.

Starts its own Xvfb (a free display picked by the server) with openbox, fills a temporary
home through kelvo-mcp and the usage-log generator, starts KelvoAI, then visits every page
by its shortcut and by a click in the sidebar, enters and leaves the Knowledge Graph
several times, copies a project's context and expects its notice in the tree and announced,
goes by Tab into the project's memory list and into Session History and expects the row the
keyboard lands on to be heard last,
opens and closes the command palette (also in a window of 760×500, where every
row it shows stays inside the window) and the Settings window (by Esc, then by Ctrl+W; its
content must show on the screen), switches to Dark and back, and quits with Ctrl+Q. On the drawn graph it searches with Return
and expects the best match's details, in Light and in Dark; it then starts KelvoAI once more in
French and searches the graph there too. In both languages it hears the drop-downs' chosen
options and their change, walks the bell's notifications panel from the keyboard, and follows
the keyboard as a page swaps its view (a project or an account opened, an account added) and as a page
changes under the palette. In both it also hears the groups of one choice as named groups of radio
buttons and the current page, view and tab as selected, moves a dashboard cell by the keyboard in
Customize, and hears the palette's field once, keeping the keyboard as one types in it and
saying the row an arrow moves to. It then follows the keyboard where the user acts:
Return on a button inside an account's card presses that button, Return on the top bar's crumb
lands on the card the user came from, Generate and an account's Open keep it while they work, a
deleted memory hands it to its neighbouring row; and it turns Motion Studio's Voiceover switch
through its accessible action. The window is read through the
accessibility tree (AT-SPI); keys and clicks go through the X server (xdotool).

It fails when the program ends before the quit or not cleanly (its graph's drawing processes
included), when the main window goes away (closed, or made anew), when a page does not change after its shortcut or click, or
when a dashboard cell shows more than one body, or its empty state while the home holds
data for it. Screenshots land in the folder given with --shots.

It runs itself in a D-Bus session, home and runtime folder of its own.
"""

import argparse
import json
import os
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import time
import zlib

import pyatspi
from gi.repository import GLib

# Workspace pages in sidebar order: Ctrl+1 to Ctrl+8; AI Accounts is Ctrl+9; the last three
# have no shortcut.
SHORTCUT_PAGES = ["Dashboard", "Projects", "Knowledge Graph", "Memory", "Prompt Engineer", "Motion Studio",
                  "AI Activity", "Analytics"]
ACCOUNTS_PAGE = "AI Accounts"
SIDEBAR_PAGES = SHORTCUT_PAGES + [ACCOUNTS_PAGE, "Extensions", "MCP Servers", "Skills"]

# Dashboard cells that the filled home gives data, with the title of their empty state.
CELLS_WITH_DATA = {
    "Recent Projects": "No projects yet",
    "Memory Status": "Memory is empty",
    "Active Tasks": "No open tasks",
    "Recent Activity": "No activity yet",
    "Knowledge Graph": "Nothing to map yet",
}
# Every cell of the standard layout.
CELL_TITLES = set(CELLS_WITH_DATA) | {"AI Accounts", "Claude limits", "Token Usage", "Context Optimization"}
PROJECTS = ["Harbor", "Lighthouse", "Quay"]
PALETTE_FIELD = "Search projects, memory, accounts, pages and settings…"
# What the tour reads by name in each language it starts the program in.
ENGLISH = {"search pill": "Search or run a command", "first page": SIDEBAR_PAGES[0], "last page": SIDEBAR_PAGES[-1],
           "graph page": "Knowledge Graph", "drawing": "Drawing the graph…", "graph area": "Knowledge graph",
           "find": "Find a node", "close details": "Close details", "bell": "Notifications",
           "prompt engineer": "Prompt Engineer", "projects": "Projects", "memory": "Memory",
           "palette field": PALETTE_FIELD, "accounts": ACCOUNTS_PAGE, "add account": "Add account",
           "target ai": "Target AI", "engine": "Engine", "view": "View", "dashboard": "Dashboard",
           "customize": "Customize", "done": "Done", "recent projects": "Recent Projects",
           "move later": "Move Recent Projects later", "move earlier": "Move Recent Projects earlier",
           "more actions": "More actions for %s", "open": "Open", "request": "Request",
           "generate": "Generate Optimized Prompt", "regenerate": "Regenerate", "memories": "Memories",
           "delete memory": "Delete…", "delete permanently": "Delete permanently", "voiceover": "Voiceover",
           "voice service": "Service", "motion studio": "Motion Studio"}
FRENCH = {"search pill": "Recherche et commandes", "first page": "Tableau de bord", "last page": "Compétences",
          "graph page": "Graphe de connaissances", "drawing": "Dessin du graphe…", "graph area": "Graphe de connaissances",
          "find": "Chercher un nœud", "close details": "Fermer les détails", "bell": "Notifications",
          "prompt engineer": "Ingénieur de prompts", "projects": "Projets", "memory": "Mémoire",
          "palette field": "Rechercher projets, mémoire, comptes, pages et réglages…", "accounts": "Comptes IA",
          "add account": "Ajouter un compte",
          "target ai": "IA cible", "engine": "Moteur", "view": "Affichage", "dashboard": "Tableau de bord",
          "customize": "Personnaliser", "done": "Terminé", "recent projects": "Projets récents",
          "move later": "Reculer « Projets récents »", "move earlier": "Avancer « Projets récents »",
          "more actions": "Plus d’actions pour %s",
          "open": "Ouvrir", "request": "Demande",
          "generate": "Générer le prompt optimisé", "regenerate": "Régénérer", "memories": "Mémoires",
          "delete memory": "Supprimer…", "delete permanently": "Supprimer définitivement", "voiceover": "Voix off",
          "voice service": "Service", "motion studio": "Studio vidéo"}
APPEARANCES = ("Automatic", "Light", "Dark")
# The memories the tour searches the graph for: never the one it deletes.
KEPT_MEMORIES = {PROJECTS[0] + " memory 1", PROJECTS[2] + " memory 4", PROJECTS[1] + " memory 2"}

WAIT = 20.0  # seconds for anything the user waits for
GRAPH_WAIT = 45.0  # the graph draws with a software renderer


class TourFailure(Exception):
    pass


class XServer:
    """Xvfb on a display it picks itself, with openbox."""

    def __init__(self, log_folder):
        read_end, write_end = os.pipe()
        # The server keeps its screen in a file there: the pixels as they are shown.
        self.screen_folder = tempfile.mkdtemp(prefix="kelvo-tour-screen-")
        self.screen = os.path.join(self.screen_folder, "Xvfb_screen0")
        self.xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1280x800x24", "-nolisten", "tcp", "-noreset",
             "-fbdir", self.screen_folder],
            pass_fds=[write_end], stdout=subprocess.DEVNULL, stderr=open(os.path.join(log_folder, "xvfb.log"), "w"))
        os.close(write_end)
        number = b""
        with os.fdopen(read_end, "rb") as pipe:
            while not number.endswith(b"\n"):
                chunk = pipe.read(1)
                if not chunk:
                    raise TourFailure("Xvfb did not start")
                number += chunk
        self.display = ":" + number.decode().strip()
        self.env = dict(os.environ, DISPLAY=self.display)
        self.wm = subprocess.Popen(["openbox", "--sm-disable"], env=self.env, stdout=subprocess.DEVNULL,
                                   stderr=open(os.path.join(log_folder, "openbox.log"), "w"))
        # The window manager is up once it answers for the desktops.
        wait_for(lambda: self.run(["xdotool", "get_num_desktops"], check=False).returncode == 0,
                 "the window manager to start")

    def run(self, command, check=True):
        return subprocess.run(command, env=self.env, capture_output=True, text=True, check=check, timeout=30)

    def close(self):
        for process in (self.wm, self.xvfb):
            if process.poll() is None:
                process.terminate()
                try:
                    process.wait(10)
                except subprocess.TimeoutExpired:
                    process.kill()
                    process.wait()
        shutil.rmtree(self.screen_folder, ignore_errors=True)


def wait_for(condition, what, timeout=WAIT, guard=None):
    """Polls the condition until it holds; `what` says what the user waits for (or a function
    giving the text of the failure once the time is up)."""
    deadline = time.monotonic() + timeout
    while True:
        if guard:
            guard()
        try:
            value = condition()
        except GLib.Error:
            # The object went away while it was read: the window changed; read it again.
            value = None
        if value:
            return value
        if time.monotonic() > deadline:
            raise TourFailure(what() if callable(what) else "timed out waiting for " + what)
        time.sleep(0.05)
        # What the program announced meanwhile (new objects, changed names) reaches the
        # accessibility client's cache here.
        context = GLib.MainContext.default()
        while context.pending():
            context.iteration(False)


def pause(seconds):
    """Lets what the program says in the next seconds reach the accessibility client."""
    end = time.monotonic() + seconds
    wait_for(lambda: time.monotonic() > end, "%.1f s to pass" % seconds, timeout=seconds + 1)


def fill_home(home, programs):
    """Projects, memories (tasks among them), sessions and a served context through the
    memory server, and Claude Code logs from the generator."""
    env = dict(os.environ, HOME=home, XDG_DATA_HOME=os.path.join(home, ".local/share"))
    env.pop("KELVO_DB_PATH", None)
    kinds = ["architecture", "decision", "feature", "module", "issue", "task", "note", "file"]
    reliabilities = ["verified", "inferred", "needs_review"]
    calls = []
    for project in PROJECTS:
        calls.append(("kelvo_setup_project", {"name": project, "root_path": os.path.join(home, "src", project),
                                              "description": project + " keeps the ships in order."}))
        for index in range(12):
            calls.append(("kelvo_remember", {"project": project, "kind": kinds[index % len(kinds)],
                                             "title": "%s memory %d" % (project, index), "body": "Notes.",
                                             "reliability": reliabilities[index % len(reliabilities)]}))
        calls.append(("kelvo_log_session", {"project": project, "summary": "Worked on " + project,
                                            "files_changed": ["src/main.cpp"], "decisions": ["Keep it small"]}))
        calls.append(("kelvo_get_context", {"project": project}))
    lines = [{"jsonrpc": "2.0", "id": 0, "method": "initialize",
              "params": {"protocolVersion": "2024-11-05", "capabilities": {},
                         "clientInfo": {"name": "claude-code", "version": "1"}}}]
    lines += [{"jsonrpc": "2.0", "id": number, "method": "tools/call", "params": {"name": name, "arguments": args}}
              for number, (name, args) in enumerate(calls, start=1)]
    done = subprocess.run([os.path.join(programs, "kelvo-mcp")], input="".join(json.dumps(l) + "\n" for l in lines),
                          env=env, capture_output=True, text=True, timeout=60)
    answers = [json.loads(line) for line in done.stdout.splitlines() if line.strip()]
    failed = [a for a in answers if "error" in a or a.get("result", {}).get("isError")]
    if len(answers) != len(lines) or failed:
        raise TourFailure("kelvo-mcp did not fill the home: %s %s" % (failed[:2], done.stderr[-500:]))
    subprocess.run([os.path.join(programs, "usage_log_generator"), os.path.join(home, ".claude"),
                    "--sessions", "12", "--megabytes", "1"], check=True, capture_output=True, timeout=60)


def program_environment(home, x, language=None):
    env = dict(x.env)
    for name in ["XDG_CURRENT_DESKTOP", "DESKTOP_SESSION", "KDE_FULL_SESSION", "GNOME_DESKTOP_SESSION_ID",
                 "QTWEBENGINE_CHROMIUM_FLAGS", "KELVO_DB_PATH", "LANGUAGE", "LC_ALL", "LC_MESSAGES"]:
        env.pop(name, None)
    runtime = os.path.join(home, ".run")
    os.makedirs(runtime, mode=0o700, exist_ok=True)
    env.update(HOME=home, XDG_RUNTIME_DIR=runtime, XDG_CONFIG_HOME=os.path.join(home, ".config"),
               XDG_DATA_HOME=os.path.join(home, ".local/share"), XDG_CACHE_HOME=os.path.join(home, ".cache"),
               XDG_STATE_HOME=os.path.join(home, ".local/state"), LANG="C.UTF-8", QT_QPA_PLATFORM="xcb",
               QT_ACCESSIBILITY="1", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
    if language:
        env.update(LANGUAGE=language, LANG=language + ".UTF-8")
    if os.geteuid() == 0:
        # Chromium refuses its sandbox to root (the test container runs as root).
        env["QTWEBENGINE_DISABLE_SANDBOX"] = "1"
    return env


# --- reading the window through the accessibility tree -------------------------------------

def role(accessible):
    try:
        return accessible.getRoleName()
    except Exception:
        return ""


def name(accessible):
    try:
        return accessible.name or ""
    except Exception:
        return ""


def showing(accessible):
    try:
        return accessible.getState().contains(pyatspi.STATE_SHOWING)
    except Exception:
        return False


def children(accessible):
    try:
        return [child for child in accessible if child is not None]
    except Exception:
        return []


def descendants(accessible, only_showing=True):
    """Every descendant, depth first; the hidden branches are skipped when only_showing."""
    found = []
    stack = list(reversed(children(accessible)))
    while stack:
        item = stack.pop()
        if only_showing and not showing(item):
            continue
        found.append(item)
        stack.extend(reversed(children(item)))
    return found


def named(accessible, text, kind=None):
    return [item for item in descendants(accessible) if name(item) == text and (kind is None or role(item) == kind)]


def extents(accessible):
    """Where the object lies on the screen; the web page's document tells it through the
    widget that holds it."""
    while True:
        try:
            return accessible.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        except NotImplementedError:
            accessible = accessible.parent


def center(accessible):
    box = extents(accessible)
    return box.x + box.width // 2, box.y + box.height // 2


# --- screenshots ---------------------------------------------------------------------------

def grab(x, path):
    """The screen as a PNG, read from the file in which the server keeps it (an XWD image).
    Not `xwd -root`: it reads all windows that share a visual and a colormap through one of
    them, so a second window of the program over the main one comes out black though it shows
    on the screen. Returns (width, height, rgb bytes)."""
    with open(x.screen, "rb") as screen:
        data = screen.read()
    fields = struct.unpack(">25I", data[:100])
    header_size, width, height = fields[0], fields[4], fields[5]
    byte_order, bits_per_pixel, bytes_per_line = fields[7], fields[11], fields[12]
    masks, ncolors = fields[14:17], fields[19]
    if bits_per_pixel not in (24, 32):
        raise TourFailure("unexpected screen format: %d bits per pixel" % bits_per_pixel)
    step = bits_per_pixel // 8
    # Where each of red, green and blue sits in a pixel's bytes.
    offsets = []
    for mask in masks:
        byte = ((mask & -mask).bit_length() - 1) // 8
        offsets.append(byte if byte_order == 0 else step - 1 - byte)
    pixels = data[header_size + 12 * ncolors:]
    rgb = bytearray()
    rows = bytearray()
    for y in range(height):
        line = pixels[y * bytes_per_line:y * bytes_per_line + step * width]
        row = bytearray(3 * width)
        for channel, offset in enumerate(offsets):
            row[channel::3] = line[offset::step]
        rgb += row
        rows += b"\0" + row
    chunk = lambda kind, body: (struct.pack(">I", len(body)) + kind + body
                                + struct.pack(">I", zlib.crc32(kind + body) & 0xffffffff))
    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
                  + chunk(b"IDAT", zlib.compress(bytes(rows), 1)) + chunk(b"IEND", b""))
    return width, height, bytes(rgb)


def amber_pixels(shot, box):
    """How many pixels in the box (every other one, each way) have the amber of the graph's
    nodes that need review."""
    width, _, rgb = shot
    count = 0
    for y in range(box.y, box.y + box.height, 2):
        row = rgb[3 * (y * width + box.x):3 * (y * width + box.x + box.width)]
        for red, green, blue in zip(row[0::6], row[1::6], row[2::6]):
            if red > 180 and 100 < green < 200 and blue < 90:
                count += 1
    return count


def colours(shot, box):
    """How many colours the box holds (every other pixel, each way): one for a window that
    shows nothing."""
    width, _, rgb = shot
    seen = set()
    for y in range(box.y, box.y + box.height, 2):
        row = rgb[3 * (y * width + box.x):3 * (y * width + box.x + box.width)]
        seen.update(zip(row[0::6], row[1::6], row[2::6]))
    return len(seen)


def brightness(shot, point):
    width, _, rgb = shot
    offset = 3 * (point[1] * width + point[0])
    red, green, blue = rgb[offset:offset + 3]
    return (0.2126 * red + 0.7152 * green + 0.0722 * blue) / 255


# --- the tour ------------------------------------------------------------------------------

class Tour:
    def __init__(self, x, program, env, shots, texts=ENGLISH, log="KelvoAI.log"):
        self.x = x
        self.shots = shots
        self.texts = texts
        self.log = open(os.path.join(shots, log), "w")
        self.process = subprocess.Popen([program], env=env, stdout=self.log, stderr=subprocess.STDOUT)
        self.started = time.monotonic()
        self.quitting = False
        self.window = None
        self.window = self.wait(self.find_window, "the main window", timeout=60)
        self.app = self.wait(self.find_application, "the program in the accessibility tree")
        self.frame = self.wait(lambda: next((c for c in children(self.app) if role(c) == "frame"
                                             and name(c) == "Kelvo AI"), None), "the main window's accessible")
        self.top_bar = self.wait(self.find_top_bar, "the top bar")
        self.sidebar = self.wait(self.find_sidebar, "the sidebar")

    # Checked before every step and while waiting.
    def guard(self):
        code = self.process.poll()
        if code is not None and not self.quitting:
            raise TourFailure("KelvoAI ended before the quit (%s)" % describe_exit(code))
        if self.window and not self.quitting:
            if self.x.run(["xdotool", "getwindowname", self.window], check=False).returncode != 0:
                raise TourFailure("the main window went away (closed, or made anew)")

    def wait(self, condition, what, timeout=WAIT):
        return wait_for(condition, what, timeout, self.guard)

    def find_window(self):
        self.guard()
        found = self.x.run(["xdotool", "search", "--all", "--onlyvisible", "--pid", str(self.process.pid),
                            "--name", "^Kelvo AI$"], check=False).stdout.split()
        return found[0] if found else None

    def find_application(self):
        desktop = pyatspi.Registry.getDesktop(0)
        # The list of programs is read once and cached; the program may have come since.
        desktop.clear_cache()
        for app in children(desktop):
            try:
                if app.get_process_id() == self.process.pid:
                    return app
            except Exception:
                continue
        return None

    def key(self, keys, window=None):
        self.guard()
        self.x.run(["xdotool", "windowactivate", "--sync", window or self.window])
        self.x.run(["xdotool", "key", "--clearmodifiers", keys])

    def click(self, accessible):
        self.guard()
        x, y = center(accessible)
        # No --sync: it waits for a motion that never comes when the pointer is there already;
        # the server takes the motion and the click in order anyway.
        self.x.run(["xdotool", "mousemove", str(x), str(y), "click", "1"])

    def shoot(self, name):
        return grab(self.x, os.path.join(self.shots, name))

    # The page's title in the top bar, beside the search pill.
    def find_top_bar(self):
        """The bar above the page: the one that holds the search pill."""
        pill = named(self.frame, self.texts["search pill"], "push button")
        return pill[0].parent if pill else None

    def find_sidebar(self):
        """The sidebar's list: the one that holds both its first and its last page."""
        for first in named(self.frame, self.texts["first page"], "push button"):
            if any(name(c) == self.texts["last page"] for c in children(first.parent)):
                return first.parent
        return None

    def location(self):
        """The page's title in the top bar."""
        titles = [name(c) for c in children(self.top_bar) if showing(c) and name(c) and role(c) != "push button"]
        return titles[0] if titles else None

    def expect_page(self, title, how):
        self.wait(lambda: self.location() == title,
                  lambda: "the %s page did not show after %s (still on %s)" % (title, how, self.location()))

    def sidebar_item(self, title):
        return next((c for c in children(self.sidebar) if name(c) == title and role(c) == "push button"), None)

    def check_dashboard(self, shot_name):
        """Every cell shows one body; the cells with data never show their empty state."""
        self.say("the dashboard's cells")
        self.expect_page("Dashboard", "the launch")
        self.wait(lambda: named(self.frame, "Recent Projects") and named(named(self.frame, "Recent Projects")[0],
                                                                          PROJECTS[0], "push button"),
                  "the dashboard to show the projects")
        # A cell may be redrawn while it is read; a fault that stays is read again the same.
        faults = []
        cells = self.wait(lambda: self.sound_cells(faults), lambda: faults[-1], timeout=3)
        # A point of the page's background: in the padding left of the first cell.
        box = extents(cells[0])
        return self.shoot(shot_name), (box.x - 12, box.y + box.height // 2)

    def sound_cells(self, faults):
        """The dashboard's cells when each shows one body and none with data its empty
        state; otherwise None, with the fault appended to faults."""
        cells = [item for item in descendants(self.frame) if role(item) == "filler" and name(item) in CELL_TITLES]
        if len(cells) != len(CELL_TITLES):
            faults.append("the dashboard shows %d of its %d cells" % (len(cells), len(CELL_TITLES)))
            return None
        for cell in cells:
            bodies = self.bodies(cell)
            if len(bodies) != 1:
                faults.append("the dashboard cell %s shows %d bodies" % (name(cell), len(bodies)))
                return None
            empty = CELLS_WITH_DATA.get(name(cell))
            if empty and named(cell, empty):
                faults.append("the dashboard cell %s shows %r although the home has data for it" % (name(cell), empty))
                return None
        return cells

    @staticmethod
    def bodies(cell):
        """The card of a cell holds its title, symbol and body; the body is the one part that
        holds widgets, and shows exactly one of them."""
        cards = [c for c in children(cell) if showing(c) and children(c)]
        holders = [part for card in cards for part in children(card) if showing(part) and children(part)]
        return [body for holder in holders for body in children(holder) if showing(body)]

    def say(self, text):
        print("%5.1f s  %s" % (time.monotonic() - self.started, text), flush=True)

    # until_drawn: stay until the graph is drawn (else leave while the page still works).
    def visit_by_shortcut(self, index, title, until_drawn=False):
        self.say("Ctrl+%d: %s" % (index, title))
        self.key("ctrl+%d" % index)
        self.expect_page(title, "Ctrl+%d" % index)
        if until_drawn:
            self.wait_for_graph()

    def visit_by_click(self, title, until_drawn=False):
        self.say("click: " + title)
        item = self.wait(lambda: self.sidebar_item(title), "the sidebar item " + title)
        self.click(item)
        self.expect_page(title, "a click on " + title)
        if until_drawn:
            self.wait_for_graph()

    def wait_for_graph(self):
        # The page reads the memory and the web page loads and draws it; the page says so
        # while it works.
        self.wait(lambda: not named(self.frame, self.texts["drawing"]), "the graph to be drawn", GRAPH_WAIT)

    def expect_nodes_drawn(self, shot_name):
        """The graph shows nodes (with WebGL, which Chromium refuses to a software renderer
        unless told otherwise): some pixels of the graph's area, which shows what the drawing
        process draws, have the amber of a node."""
        self.say("the graph's nodes")
        view = self.wait(lambda: self.graph_area(), "the graph's area")
        box = extents(view)
        self.wait(lambda: amber_pixels(self.shoot(shot_name), box) >= 5,
                  "the graph to draw its nodes (no WebGL?)", timeout=10)

    def graph_area(self):
        """The area the graph is drawn in: in French it shares its name with the page, so the
        largest of what bears the name."""
        found = [d for d in descendants(self.frame) if name(d) == self.texts["graph area"] and showing(d)]
        return max(found, key=lambda d: extents(d).width * extents(d).height, default=None)

    def palette(self):
        self.say("the command palette")
        self.key("ctrl+k")
        field = self.wait(lambda: [t for t in descendants(self.frame) if role(t) == "text"],
                          "the command palette to open")
        self.key("Escape")
        self.wait(lambda: not [t for t in descendants(self.frame) if role(t) == "text"],
                  "the command palette to close")
        return field

    def palette_in_the_smallest_window(self):
        """At 760×500 the command palette stays inside the window: the list and every row it
        shows, and the highlighted row in full after a walk down the whole list."""
        self.say("the command palette at 760×500")
        before = extents(self.frame)
        self.resize(760, 500)
        self.key("ctrl+k")
        self.wait(self.palette_list, "the command palette to open")
        self.shoot("tour-palette-760x500.png")
        self.expect_palette_inside("at the top of the list")
        for _ in range(len(self.palette_rows()) * 4):
            self.key("Down")
        self.wait(lambda: self.highlighted_in_view(), "the highlighted row to stay in view")
        self.expect_palette_inside("at the end of the list")
        self.key("Escape")
        self.wait(lambda: not self.palette_list(), "the command palette to close")
        self.resize(before.width, before.height)

    def resize(self, width, height):
        self.x.run(["xdotool", "windowsize", "--sync", self.window, str(width), str(height)], check=False)
        self.wait(lambda: (extents(self.frame).width, extents(self.frame).height) == (width, height),
                  "the window to be %d×%d" % (width, height))

    def palette_list(self):
        """The palette's list: in the panel that holds its search field."""
        field = next((t for t in descendants(self.frame) if role(t) == "text" and name(t) == self.texts["palette field"]), None)
        panel = field.parent.parent if field else None
        return next((c for c in children(panel) if role(c) == "list"), None) if panel else None

    def palette_rows(self):
        found = self.palette_list()
        return [row for row in children(found) if showing(row)] if found else []

    def highlighted_in_view(self):
        box = extents(self.palette_list())
        for row in self.palette_rows():
            if row.getState().contains(pyatspi.STATE_SELECTED):
                cell = extents(row)
                return box.y <= cell.y and cell.y + cell.height <= box.y + box.height
        return False

    def expect_palette_inside(self, where):
        window = extents(self.frame)
        box = extents(self.palette_list())
        bottom = window.y + window.height
        if box.y < window.y or box.y + box.height > bottom:
            raise TourFailure("the palette's list (%s) ends at %d, below the window's %d" % (where, box.y + box.height, bottom))
        for row in self.palette_rows():
            cell = extents(row)
            # What the list shows of the row: a row cut by the list's edge shows that part only.
            top, end = max(cell.y, box.y), min(cell.y + cell.height, box.y + box.height)
            if not (window.y <= top < end <= bottom):
                raise TourFailure("the palette's row %r (%s) is not inside the window" % (name(row), where))

    def settings_window(self, shot):
        self.say("the Settings window")
        self.key("ctrl+comma")
        settings = self.wait(lambda: next((c for c in children(self.app) if name(c) == "Settings" and showing(c)),
                                          None), "the Settings window")
        window = self.wait(lambda: (self.x.run(["xdotool", "search", "--all", "--onlyvisible", "--pid",
                                                str(self.process.pid), "--name", "^Settings$"],
                                               check=False).stdout.split() or [None])[0],
                           "the Settings window on the screen")
        self.wait(lambda: colours(self.shoot(shot), extents(settings)) > 20,
                  "the Settings window's content on the screen")
        return settings, window

    def close_window(self, window, accessible, keys):
        self.say("close the Settings window with " + keys)
        self.key(keys, window)
        self.wait(lambda: not showing(accessible), "the Settings window to close")

    def appearance_choices(self, settings):
        """Opens the Appearance section; its choices by name."""
        section = self.wait(lambda: named(settings, "Appearance", "push button"), "the Appearance section")
        self.click(section[0])
        return self.wait(lambda: {name(b): b for b in descendants(settings) if role(b) == "radio button"
                                  and name(b) in APPEARANCES}, "the appearance choices")

    def choose_appearance(self, settings, choice):
        self.say("appearance: " + choice)
        button = self.appearance_choices(settings)[choice]
        self.click(button)
        self.wait(lambda: button.getState().contains(pyatspi.STATE_CHECKED), "%s to be chosen" % choice)

    def chosen_appearance(self, settings):
        choices = self.appearance_choices(settings)
        return next(name for name, b in choices.items() if b.getState().contains(pyatspi.STATE_CHECKED))

    def quit(self):
        # The graph's drawing processes, each the leader of the group of what it started.
        drawing = [pid for pid, stat in processes() if stat["ppid"] == self.process.pid
                   and executable(pid).endswith("/kelvo-graph")]
        if not drawing:
            raise TourFailure("the graph, just drawn, has no drawing process")
        self.say("Ctrl+Q")
        self.key("ctrl+q")
        self.quitting = True
        try:
            code = self.process.wait(WAIT)
        except subprocess.TimeoutExpired:
            raise TourFailure("KelvoAI did not end after Ctrl+Q")
        if code != 0:
            raise TourFailure("KelvoAI ended with %s after Ctrl+Q" % describe_exit(code))
        wait_for(lambda: not [pid for pid, stat in processes() if stat["group"] in drawing and stat["state"] != "Z"],
                 "the graph's drawing processes to end with KelvoAI", timeout=5)

    def stop(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()


def processes():
    """Every process: its id, and its state, parent and group from /proc/<id>/stat."""
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open("/proc/%s/stat" % entry) as stat:
                fields = stat.read().rsplit(")", 1)[1].split()
        except OSError:
            continue
        yield int(entry), {"state": fields[0], "ppid": int(fields[1]), "group": int(fields[2])}


def executable(pid):
    try:
        return os.readlink("/proc/%d/exe" % pid)
    except OSError:
        return ""


def search_graph(user, title, shot_name):
    """On the drawn graph: a search with Return selects the best match, the memory of that
    title, and its details show."""
    user.say("the graph's search: " + title)
    field = user.wait(lambda: next((t for t in named(user.frame, user.texts["find"]) if role(t) == "text"), None),
                      "the graph's search field")
    user.click(field)
    # What an earlier search left in the field goes.
    user.key("ctrl+a")
    user.x.run(["xdotool", "type", "--delay", "20", title])
    user.key("Return")
    user.wait(lambda: named(user.frame, user.texts["close details"], "push button") and named(user.frame, title),
              "the details of %s after Return in the graph's search" % title)
    user.shoot(shot_name)


def notice_on_a_scrolling_page(user):
    """A project's page scrolls; the notice that its Copy context shows is in the accessibility
    tree, and is announced as it shows: a notification whose showing a screen reader hears."""
    user.say("a project's notice")
    heard = []

    def listen(event):
        if event.detail1 and role(event.source) == "notification":
            heard.append(name(event.source))

    pyatspi.Registry.registerEventListener(listen, "object:state-changed:showing")
    try:
        user.visit_by_shortcut(2, "Projects")
        # The card says its name and what it holds ("Harbor, 12 memories").
        project = user.wait(lambda: next((item for item in descendants(user.frame) if role(item) == "push button"
                                          and name(item).startswith(PROJECTS[0] + ",")), None),
                            "the project " + PROJECTS[0])
        user.click(project)
        copy = user.wait(lambda: next(iter(named(user.frame, "Copy context", "push button")), None),
                         "the project's Copy context")
        user.click(copy)
        user.wait(lambda: named(user.frame, "Context copied", "notification"),
                  "the project's notice in the accessibility tree")
        user.wait(lambda: "Context copied" in heard, "the project's notice to be announced")
        user.shoot("tour-project-notice.png")
    finally:
        pyatspi.Registry.deregisterEventListener(listen, "object:state-changed:showing")


def tab_into_list_hears_its_row(user, start, list_name, row_start):
    """From the control `start`, Tab goes down the page into the list: what a screen reader
    hears last is the row the keyboard lands on, not the list's name alone (Qt tells of the list
    after its row)."""
    heard = []

    def listen(event):
        if event.detail1:
            heard.append((role(event.source), name(event.source)))

    pyatspi.Registry.registerEventListener(listen, "object:state-changed:focused")
    try:
        action = start.queryAction()
        action.doAction([action.getName(i) for i in range(action.nActions)].index("SetFocus"))
        user.wait(lambda: (role(start), name(start)) in heard, "the keyboard on " + name(start))
        for _ in range(8):
            del heard[:]
            user.key("Tab")
            user.wait(lambda: heard, "the keyboard to move on")
            if any(r in ("list", "list item") for r, _ in heard):
                break
        else:
            raise TourFailure("Tab did not reach the list " + list_name)
        user.wait(lambda: ("list", list_name) in heard, "the list %s to take the keyboard" % list_name)
        user.wait(lambda: heard[-1][0] == "list item" and heard[-1][1].startswith(row_start),
                  lambda: "on the list %s a screen reader heard %s last, not its row" % (list_name, heard[-1:]))
    finally:
        pyatspi.Registry.deregisterEventListener(listen, "object:state-changed:focused")


def lists_say_their_row(user):
    """Tab into the project's memory list and into Session History: each says its row."""
    user.say("Tab into a project's memory list")
    tab = user.wait(lambda: next((t for t in named(user.frame, "Memory") if role(t) == "page tab"), None),
                    "the project's Memory tab")
    user.click(tab)
    user.wait(lambda: named(user.frame, "Memories", "list"), "the project's memory list")
    tab_into_list_hears_its_row(user, tab, "Memories", PROJECTS[0] + " memory")

    user.say("Tab into Session History")
    user.visit_by_shortcut(4, "Memory")
    category = user.wait(lambda: next(iter(named(user.frame, "Session History", "push button")), None),
                         "the Session History category")
    user.click(category)
    user.wait(lambda: [l for l in named(user.frame, "Session History", "list") if showing(l)], "Session History")
    tab_into_list_hears_its_row(user, category, "Session History", "")


class Heard:
    """The AT-SPI events of the given kinds while it lives, as a screen reader gets them: each
    with its kind, the source's role and name, and the event's detail."""

    def __init__(self, *kinds):
        self.kinds = kinds
        self.events = []
        for kind in kinds:
            pyatspi.Registry.registerEventListener(self.listen, kind)

    def listen(self, event):
        self.events.append((event.type, role(event.source), name(event.source), event.detail1, event.source))

    def close(self):
        for kind in self.kinds:
            pyatspi.Registry.deregisterEventListener(self.listen, kind)

    def focused(self):
        """What took the keyboard, in order: (role, name, source)."""
        return [(r, n, source) for kind, r, n, detail, source in self.events
                if kind == "object:state-changed:focused" and detail == 1]


def focused_now(user):
    found = [d for d in descendants(user.frame) if d.getState().contains(pyatspi.STATE_FOCUSED)
             and role(d) not in ("frame", "filler", "panel")]
    return found[-1] if found else None


def inside(accessible, container):
    """Whether the object lies inside the container; an object gone meanwhile (a view the page
    replaced) lay in the page."""
    try:
        while accessible is not None:
            if accessible == container:
                return True
            accessible = accessible.parent
    except GLib.Error:
        pass
    return False


def chosen_rows(choice):
    return [name(row) for options in children(choice) for row in children(options)
            if row.getState().contains(pyatspi.STATE_SELECTED)]


def drop_downs_heard(user):
    """A drop-down is heard with its label and its chosen option: named by the label, described
    by the option, which is the selected row of its list of options; when the keyboard changes
    the option, the new one is announced as the new description. On the Prompt Engineer page."""
    user.say("the drop-downs' chosen options")
    user.visit_by_shortcut(5, user.texts["prompt engineer"])
    choices = user.wait(lambda: [c for c in descendants(user.frame) if role(c) == "combo box"], "the page's drop-downs")
    for choice in choices:
        heard = (choice.description, chosen_rows(choice))
        if not choice.description or heard[1] != [choice.description] or choice.name == choice.description:
            raise TourFailure("the drop-down %r is heard as %r (description, selected rows)" % (name(choice), heard))
    choice = choices[-1]
    before = choice.description
    heard = Heard("object:property-change:accessible-description")
    try:
        choice.queryComponent().grabFocus()
        user.wait(lambda: choice.getState().contains(pyatspi.STATE_FOCUSED), "the drop-down to take the keyboard")
        user.key("Down")
        user.wait(lambda: any(r == "combo box" and n == name(choice) for _, r, n, _, _ in heard.events),
                  "the drop-down's new option to be announced")
        user.wait(lambda: choice.description != before and chosen_rows(choice) == [choice.description],
                  lambda: "the drop-down %r still heard as %r after Down" % (name(choice), (choice.description, chosen_rows(choice))))
        user.key("Up")
        user.wait(lambda: choice.description == before, "the drop-down's first option back")
    finally:
        heard.close()


def notifications_panel(user, shot_name):
    """The bell opens its panel, which takes the keyboard: a dialog named like the bell whose
    rows are list items named; Tab stays inside it; Esc closes it and gives the keyboard back to
    the bell."""
    user.say("the notifications panel")
    bell = user.wait(lambda: next(iter(named(user.top_bar, user.texts["bell"], "push button")), None), "the bell")
    bell.queryComponent().grabFocus()
    user.wait(lambda: bell.getState().contains(pyatspi.STATE_FOCUSED), "the bell to take the keyboard")
    user.key("space")
    panel = user.wait(lambda: next(iter(named(user.frame, user.texts["bell"], "dialog")), None),
                      "the notifications panel in the accessibility tree")
    row = user.wait(lambda: (lambda f: f if f is not None and role(f) in ("list item", "label") and inside(f, panel)
                             and name(f) else None)(focused_now(user)), "the panel's first row to take the keyboard")
    user.shoot(shot_name)
    user.key("Tab")
    user.wait(lambda: inside(focused_now(user), panel), "Tab to stay inside the panel")
    user.key("Escape")
    user.wait(lambda: not named(user.frame, user.texts["bell"], "dialog"), "Esc to close the panel")
    user.wait(lambda: bell.getState().contains(pyatspi.STATE_FOCUSED), "the keyboard back on the bell")
    return name(row)


def lands_on_the_page(user, press, what, previous):
    """Presses, then expects the keyboard on a control of the page other than the one before,
    having gone through nothing of the sidebar or the top bar on the way; returns it."""
    heard = Heard("object:state-changed:focused")
    try:
        press()
        landed = user.wait(lambda: (lambda f: f if f is not None and f != previous and not inside(f, user.sidebar)
                                    and not inside(f, user.top_bar) and role(f) != "text" else None)(focused_now(user)),
                           lambda: "the keyboard on the page after %s (on %r)" % (what, (lambda f: f and (role(f), name(f)))(focused_now(user))))
        astray = [(r, n) for r, n, source in heard.focused() if r != "text" and
                  (inside(source, user.sidebar) or inside(source, user.top_bar))]
        if astray:
            raise TourFailure("after %s the keyboard went through %r before %r" % (what, astray, name(landed)))
        return landed
    finally:
        heard.close()


def focus_follows_the_view(user):
    """A project opened from its card with Return, and the list again with the page's shortcut:
    the keyboard goes straight to the new view's first control, through nothing outside the page
    (the sidebar's first button above all); a page changed by its shortcut while the palette is
    open closes the palette and takes the keyboard."""
    user.say("the keyboard after a page swaps its view")
    user.visit_by_shortcut(2, user.texts["projects"])
    card = user.wait(lambda: next((item for item in descendants(user.frame) if role(item) == "push button"
                                   and name(item).startswith(PROJECTS[0] + ",")), None), "the project " + PROJECTS[0])
    card.queryComponent().grabFocus()
    user.wait(lambda: card.getState().contains(pyatspi.STATE_FOCUSED), "the card to take the keyboard")
    def palette_then_memory():
        user.key("ctrl+k")
        user.wait(lambda: [t for t in descendants(user.frame) if role(t) == "text" and name(t) == user.texts["palette field"]],
                  "the command palette to open")
        user.key("ctrl+4")

    previous = card
    for press, what in ((lambda: user.key("Return"), "Return on a project's card"),
                        (lambda: user.key("ctrl+2"), "Ctrl+2 inside a project"),
                        (palette_then_memory, "Ctrl+4 with the palette open")):
        previous = lands_on_the_page(user, press, what, previous)
    if [t for t in descendants(user.frame) if role(t) == "text" and name(t) == user.texts["palette field"]]:
        raise TourFailure("the palette stayed open over the new page")
    user.expect_page(user.texts["memory"], "Ctrl+4 with the palette open")


def focus_follows_a_new_account(user, account):
    """Add account, a name and Return: the sheet closes as the page swaps to the new account, and
    the keyboard goes to the account's view, not to the window's first control; the same for the
    list again by Ctrl+9 and for Return on the account's card."""
    user.say("the keyboard after Add account")
    user.visit_by_shortcut(9, user.texts["accounts"])
    add = user.wait(lambda: next((b for b in named(user.frame, user.texts["add account"], "push button") if showing(b)), None),
                    "the Add account button")
    add.queryComponent().grabFocus()
    user.wait(lambda: add.getState().contains(pyatspi.STATE_FOCUSED), "Add account to take the keyboard")

    def add_one():
        user.key("space")
        sheet = user.wait(lambda: (user.x.run(["xdotool", "search", "--all", "--onlyvisible", "--pid", str(user.process.pid),
                                                "--name", "^" + user.texts["add account"] + "$"],
                                               check=False).stdout.split() or [None])[0], "the Add account sheet")
        user.x.run(["xdotool", "windowactivate", "--sync", sheet])
        user.x.run(["xdotool", "type", "--delay", "20", account])
        user.key("Return", window=sheet)

    landed = lands_on_the_page(user, add_one, "Add account", add)
    previous = lands_on_the_page(user, lambda: user.key("ctrl+9"), "Ctrl+9 inside an account", landed)
    card = user.wait(lambda: next((item for item in descendants(user.frame) if role(item) == "push button"
                                   and name(item).startswith(account + ",")), None), "the card of " + account)
    card.queryComponent().grabFocus()
    user.wait(lambda: card.getState().contains(pyatspi.STATE_FOCUSED), "the account's card to take the keyboard")
    lands_on_the_page(user, lambda: user.key("Return"), "Return on an account's card", card)


# --- groups, current items and what a screen reader hears once --------------------------------

def states(accessible, *wanted):
    state = accessible.getState()
    return [each for each in wanted if state.contains(each)]


def radio_group(user, label):
    """The group named by the label, as (group, its radio buttons), once it shows."""
    def found():
        for group in named(user.frame, label, "panel"):
            radios = [r for r in descendants(group) if role(r) == "radio button"]
            if radios:
                return group, radios
        return None
    return user.wait(found, "the group %r of radio buttons" % label)


def one_checked(label, radios):
    checked = [name(r) for r in radios if states(r, pyatspi.STATE_CHECKED)]
    if len(radios) < 2 or len(checked) != 1:
        raise TourFailure("the group %r is heard as %d radio buttons with %r checked" % (label, len(radios), checked))
    return checked[0]


def current_page_heard(user, title):
    user.wait(lambda: [name(c) for c in children(user.sidebar) if states(c, pyatspi.STATE_SELECTED)] == [title],
              lambda: "the sidebar's selected page is %r, not %r"
              % ([name(c) for c in children(user.sidebar) if states(c, pyatspi.STATE_SELECTED)], title))


def choices_heard(user):
    """A group that allows one choice is heard as a group named by its label holding radio
    buttons of which one is checked (Prompt Engineer's Target AI and Engine, the Projects page's
    view), and Space on another checks it alone; the sidebar's current page is its selected row;
    an opened project's tabs are page tabs of which one is selected."""
    user.say("groups and current items")
    user.visit_by_shortcut(5, user.texts["prompt engineer"])
    current_page_heard(user, user.texts["prompt engineer"])
    for label in (user.texts["target ai"], user.texts["engine"]):
        one_checked(label, radio_group(user, label)[1])

    user.visit_by_shortcut(2, user.texts["projects"])
    current_page_heard(user, user.texts["projects"])
    _, radios = radio_group(user, user.texts["view"])
    before = one_checked(user.texts["view"], radios)
    for chosen in [r for r in radios if name(r) != before] + [r for r in radios if name(r) == before]:
        chosen.queryComponent().grabFocus()
        user.wait(lambda: states(chosen, pyatspi.STATE_FOCUSED), "the view %r to take the keyboard" % name(chosen))
        user.key("space")
        user.wait(lambda: [name(r) for r in radios if states(r, pyatspi.STATE_CHECKED)] == [name(chosen)],
                  lambda: "Space on %r checks %r" % (name(chosen), [name(r) for r in radios if states(r, pyatspi.STATE_CHECKED)]))

    card = user.wait(lambda: next((item for item in descendants(user.frame) if role(item) == "push button"
                                   and name(item).startswith(PROJECTS[0] + ",")), None), "the project " + PROJECTS[0])
    card.queryComponent().grabFocus()
    user.wait(lambda: states(card, pyatspi.STATE_FOCUSED), "the card to take the keyboard")
    user.key("Return")
    tabs = user.wait(lambda: [t for bar in descendants(user.frame) if role(bar) == "page tab list"
                              for t in children(bar) if role(t) == "page tab"], "the project's tabs")
    selected = [name(t) for t in tabs if states(t, pyatspi.STATE_SELECTED)]
    if len(tabs) < 2 or len(selected) != 1:
        raise TourFailure("the project's %d tabs say %r selected" % (len(tabs), selected))
    user.visit_by_shortcut(2, user.texts["projects"])


def cell_order(user):
    """The dashboard's cells' names, as they are read: row by row, from the left. The cells are
    the named fillers beside the one of Recent Projects."""
    for cell in named(user.frame, user.texts["recent projects"], "filler"):
        cells = [c for c in children(cell.parent) if role(c) == "filler" and name(c) and showing(c)]
        if len(cells) >= 5:
            return [name(c) for c in sorted(cells, key=lambda c: (extents(c).y, extents(c).x))]
    return []


def settled_cell_order():
    """A reader of the cells' order that answers once the cells stand still: the same places
    twice in a row (they slide to new places after a move)."""
    seen = []

    def read(user):
        for cell in named(user.frame, user.texts["recent projects"], "filler"):
            cells = [c for c in children(cell.parent) if role(c) == "filler" and name(c) and showing(c)]
            if len(cells) >= 5:
                places = sorted((extents(c).y, extents(c).x, name(c)) for c in cells)
                settled = seen[-1:] == [places]
                seen.append(places)
                return [title for _, _, title in places] if settled else None
        return None
    return read


def cell_named(user, title):
    return next((c for c in named(user.frame, title, "filler")), None)


def cells_move_by_keyboard(user):
    """In Customize, a cell's move button moves it by one place from the keyboard, and the
    keyboard stays on the cell; Tab goes from cell to cell as they are read."""
    user.say("the dashboard's cells moved by the keyboard")
    user.visit_by_shortcut(1, user.texts["dashboard"])
    customize = user.wait(lambda: next(iter(named(user.frame, user.texts["customize"], "push button")), None),
                          "the Customize button")
    customize.queryComponent().grabFocus()
    user.wait(lambda: states(customize, pyatspi.STATE_FOCUSED), "Customize to take the keyboard")
    user.key("space")
    later = user.wait(lambda: next(iter(named(user.frame, user.texts["move later"], "push button")), None),
                      "the button moving Recent Projects later")
    settled = settled_cell_order()
    before = user.wait(lambda: settled(user), "the cells in Customize")
    if before[0] != user.texts["recent projects"]:
        raise TourFailure("the dashboard starts with %r" % before[0])
    later.queryComponent().grabFocus()
    user.wait(lambda: states(later, pyatspi.STATE_FOCUSED), "the move to take the keyboard")
    user.key("space")
    # The cells pack again round the moved one, which no longer comes first.
    settled = settled_cell_order()
    moved = user.wait(lambda: (lambda order: order if order and order[0] != before[0] else None)(settled(user)),
                      lambda: "after the move the cells read %r" % cell_order(user))
    user.wait(lambda: (lambda f: f is not None and name(f) in (user.texts["move later"], user.texts["move earlier"]))
              (focused_now(user)), lambda: "the keyboard left the moved cell for %r" % name(focused_now(user)))
    # From the cell's move buttons, size and remove, Tab reaches the next cell as read.
    if moved[-1] != before[0]:
        following = moved[moved.index(before[0]) + 1]
        for _ in range(20):
            user.key("Tab")
            now = user.wait(lambda: focused_now(user), "the keyboard on a control")
            if not inside(now, cell_named(user, before[0])):
                break
        user.wait(lambda: inside(focused_now(user), cell_named(user, following)),
                  lambda: "Tab went from the moved cell to %r, not into %r" % (name(focused_now(user)), following))
    earlier = user.wait(lambda: next(iter(named(user.frame, user.texts["move earlier"], "push button")), None),
                        "the button moving Recent Projects earlier")
    earlier.queryComponent().grabFocus()
    user.wait(lambda: states(earlier, pyatspi.STATE_FOCUSED), "the move back to take the keyboard")
    user.key("space")
    settled = settled_cell_order()
    user.wait(lambda: settled(user) == before, lambda: "after the move back the cells read %r" % cell_order(user))
    done = user.wait(lambda: next(iter(named(user.frame, user.texts["done"], "push button")), None), "the Done button")
    done.queryComponent().grabFocus()
    user.wait(lambda: states(done, pyatspi.STATE_FOCUSED), "Done to take the keyboard")
    user.key("space")
    user.wait(lambda: named(user.frame, user.texts["customize"], "push button"), "Customize to end")


def palette_heard_once(user):
    """The palette's field is named by its placeholder and not described by it again; it keeps
    the keyboard as one types, and Down says the row it highlights."""
    user.say("the palette's field")
    user.key("ctrl+k")
    field = user.wait(lambda: next((t for t in descendants(user.frame) if role(t) == "text"
                                    and name(t) == user.texts["palette field"] and states(t, pyatspi.STATE_FOCUSED)), None),
                      "the palette's field to take the keyboard")
    if field.description == name(field):
        raise TourFailure("the palette's field is described by its name %r" % field.description)
    # The results change under each key, and again as the memories come: the keyboard stays in
    # the field, and no row (already replaced by the next results) is said to have taken it.
    heard = Heard("object:state-changed:focused")
    try:
        for letter in "mem":
            user.key(letter)
        user.wait(lambda: field.queryText().getText(0, -1) == "mem", "the palette's field to hold \"mem\"")
        pause(1.5)
        moved = [(r, n) for r, n, source in heard.focused() if r != "text"]
        if moved:
            raise TourFailure("typing in the palette said the keyboard moved to %s" % moved)
        user.key("Down")
        user.wait(lambda: [n for r, n, source in heard.focused() if r == "list item" and n],
                  "Down to say the palette's highlighted row")
    finally:
        heard.close()
    user.key("Escape")
    user.wait(lambda: not user.palette_list(), "the command palette to close")
# --- the keyboard stays where the user is: inner buttons, crumbs, buttons that work ----------

def showing_button(user, text):
    """A push button of that name showing in any of the program's windows."""
    for window in children(user.app):
        found = [b for b in named(window, text, "push button") if showing(b)]
        if found:
            return found[0]
    return None


def take_keyboard(user, accessible, what):
    accessible.queryComponent().grabFocus()
    user.wait(lambda: accessible.getState().contains(pyatspi.STATE_FOCUSED), what + " to take the keyboard")


def keyboard_stays_in_the_page(user, press, done, what):
    """Presses, waits until done() holds, and expects the keyboard on a control of the page all
    along: never on nothing, the sidebar or the top bar."""
    heard = Heard("object:state-changed:focused")
    try:
        press()
        user.wait(done, "%s to be done" % what)
        now = focused_now(user)
        if now is None or inside(now, user.sidebar) or inside(now, user.top_bar):
            raise TourFailure("after %s the keyboard is on %r" % (what, now and (role(now), name(now))))
        astray = [(r, n) for r, n, source in heard.focused() if inside(source, user.sidebar) or inside(source, user.top_bar)]
        if astray:
            raise TourFailure("after %s the keyboard went through %r" % (what, astray))
        return now
    finally:
        heard.close()


def card_of(user, title):
    """The card or row named after the project or account (its name, then what it holds)."""
    return next((item for item in descendants(user.frame) if role(item) == "push button"
                 and name(item).startswith(title + ",")), None)


def return_on_a_cards_inner_button(user, account):
    """On the accounts list, Return on the card's "More actions" opens its menu: the account's
    detail does not open."""
    user.say("Return on a card's inner button")
    user.visit_by_shortcut(9, user.texts["accounts"])
    more = user.wait(lambda: showing_button(user, user.texts["more actions"] % account), "the card's More actions")
    take_keyboard(user, more, "More actions")
    user.key("Return")
    user.wait(lambda: [c for c in children(user.app) if showing(c) and [d for d in descendants(c) if role(d) == "menu item"]],
              lambda: "the card's menu to open (the program's windows: %r; the keyboard on %r)"
              % ([(role(c), name(c), showing(c)) for c in children(user.app)],
                 (lambda f: f and (role(f), name(f)))(focused_now(user))))
    if user.location() != user.texts["accounts"]:
        raise TourFailure("Return on More actions opened %r" % user.location())
    user.key("Escape")
    user.wait(lambda: more.getState().contains(pyatspi.STATE_FOCUSED), "the keyboard back on More actions")


def crumbs_land_on_the_card(user, account):
    """Inside an opened project and an opened account, Return on the top bar's first crumb: the
    keyboard lands on the card the user came from, through nothing outside the page."""
    for shortcut, page, title in ((2, user.texts["projects"], PROJECTS[0]), (9, user.texts["accounts"], account)):
        user.say("Return on the crumb " + page)
        user.visit_by_shortcut(shortcut, page)
        card = user.wait(lambda: card_of(user, title), "the card of " + title)
        take_keyboard(user, card, "the card")
        lands_on_the_page(user, lambda: user.key("Return"), "Return on the card of " + title, card)
        crumb = user.wait(lambda: next(iter(named(user.top_bar, page, "push button")), None), "the crumb " + page)
        take_keyboard(user, crumb, "the crumb")
        landed = lands_on_the_page(user, lambda: user.key("Return"), "Return on the crumb " + page, crumb)
        if not name(landed).startswith(title + ","):
            raise TourFailure("Return on the crumb %s put the keyboard on %r, not on the card of %s"
                              % (page, name(landed), title))


def generate_keeps_the_keyboard(user):
    """Return on Generate: the keyboard stays in the page while the prompt is written and after."""
    user.say("Return on Generate")
    user.visit_by_shortcut(5, user.texts["prompt engineer"])
    request = user.wait(lambda: next((t for t in named(user.frame, user.texts["request"]) if role(t) == "text"), None),
                        "the request field")
    take_keyboard(user, request, "the request field")
    user.key("ctrl+a")
    user.x.run(["xdotool", "type", "--delay", "20", "Keep the harbor in order"])
    generate = user.wait(lambda: showing_button(user, user.texts["generate"]), "Generate")
    take_keyboard(user, generate, "Generate")
    keyboard_stays_in_the_page(user, lambda: user.key("Return"),
                               lambda: showing_button(user, user.texts["regenerate"]), "Return on Generate")


def open_keeps_the_keyboard(user, account):
    """Space on Open in a Claude Desktop account's detail: the button waits for the start (which
    fails here: the home has no Claude Desktop) and keeps the keyboard all along."""
    user.say("Space on Open")
    user.visit_by_shortcut(9, user.texts["accounts"])
    card = user.wait(lambda: card_of(user, account), "the card of " + account)
    take_keyboard(user, card, "the card")
    lands_on_the_page(user, lambda: user.key("Return"), "Return on the card of " + account, card)
    start = user.wait(lambda: showing_button(user, user.texts["open"]), "the account's Open")
    take_keyboard(user, start, "Open")
    # Tab right after Space: taken in order, it moves on from wherever Space left the keyboard.
    keyboard_stays_in_the_page(user, lambda: (user.key("space"), user.key("Tab")),
                               lambda: (lambda f: f is not None and f != start)(focused_now(user)),
                               "Space on Open, then Tab")


def deleted_memory_lands_on_its_neighbour(user, kept):
    """A memory opened from the Memory page's list and deleted (Delete…, Delete permanently): the
    keyboard goes to the row that took its place in the list."""
    user.say("a deleted memory")
    user.visit_by_shortcut(4, user.texts["memory"])
    memories = user.wait(lambda: next((l for l in named(user.frame, user.texts["memories"], "list") if showing(l)), None),
                         "the list of memories")
    row = user.wait(lambda: next((r for r in children(memories) if showing(r) and name(r) and name(r) not in kept), None),
                    "a memory to delete")
    deleted = name(row)
    user.click(row)
    delete = user.wait(lambda: showing_button(user, user.texts["delete memory"]), "the memory's Delete…")
    take_keyboard(user, delete, "Delete…")
    user.key("space")
    confirm = user.wait(lambda: showing_button(user, user.texts["delete permanently"]), "Delete permanently")
    action = confirm.queryAction()

    def confirmed():
        action.doAction([action.getName(i) for i in range(action.nActions)].index("Press"))

    landed = keyboard_stays_in_the_page(user, confirmed, lambda: (lambda f: f is not None and role(f) == "list item"
                                                                  and name(f) != deleted)(focused_now(user)),
                                        "deleting " + deleted)
    if not inside(landed, memories):
        raise TourFailure("after deleting %s the keyboard is on %r, not in the list" % (deleted, name(landed)))


def switch_through_its_action(user):
    """Motion Studio's Voiceover switch, turned through its accessible Toggle action, gives the
    brief a voice (its service shows) and takes it away."""
    user.say("the Voiceover switch through its action")
    user.visit_by_shortcut(6, user.texts["motion studio"])
    switch = user.wait(lambda: next((b for b in named(user.frame, user.texts["voiceover"], "check box") if showing(b)), None),
                       "the Voiceover switch")
    service = lambda: [c for c in named(user.frame, user.texts["voice service"], "combo box") if showing(c)]
    for on in (True, False):
        action = switch.queryAction()
        action.doAction([action.getName(i) for i in range(action.nActions)].index("Toggle"))
        user.wait(lambda: bool(service()) == on and switch.getState().contains(pyatspi.STATE_CHECKED) == on,
                  "the brief's voice to be %s after the switch's action" % ("on" if on else "off"))


def keyboard_stays_where_the_user_is(user, account):
    return_on_a_cards_inner_button(user, account)
    crumbs_land_on_the_card(user, account)
    generate_keeps_the_keyboard(user)
    open_keeps_the_keyboard(user, account)
    deleted_memory_lands_on_its_neighbour(user, KEPT_MEMORIES)
    switch_through_its_action(user)


def describe_exit(code):
    if code < 0:
        return "signal %s" % signal.Signals(-code).name
    return "exit status %d" % code


def tour(x, programs, shots):
    home = tempfile.mkdtemp(prefix="kelvo-tour-")
    try:
        fill_home(home, programs)
        program = os.path.join(programs, "KelvoAI")
        # A failure prints the logs there are: none from an earlier tour.
        for log in ("KelvoAI.log", "KelvoAI-fr.log"):
            if os.path.exists(os.path.join(shots, log)):
                os.remove(os.path.join(shots, log))
        for walk_through, language, texts, log in [(walk, None, ENGLISH, "KelvoAI.log"),
                                                   (walk_in_french, "fr_FR", FRENCH, "KelvoAI-fr.log")]:
            user = Tour(x, program, program_environment(home, x, language), shots, texts, log)
            try:
                walk_through(user)
            except BaseException:
                user.stop()
                raise
    finally:
        shutil.rmtree(home, ignore_errors=True)


def walk(user):
    launch, point = user.check_dashboard("tour-dashboard-light.png")
    # Every page; the graph is left while it still loads and draws.
    for index, title in enumerate(SHORTCUT_PAGES, start=1):
        user.visit_by_shortcut(index, title)
    user.visit_by_shortcut(9, ACCOUNTS_PAGE)
    for title in SIDEBAR_PAGES:
        user.visit_by_click(title)
    # In and out of the drawn graph by each way.
    user.visit_by_shortcut(3, "Knowledge Graph", until_drawn=True)
    user.expect_nodes_drawn("tour-graph.png")
    search_graph(user, PROJECTS[0] + " memory 1", "tour-graph-search.png")
    user.visit_by_click("Memory")
    user.visit_by_click("Knowledge Graph", until_drawn=True)
    notice_on_a_scrolling_page(user)
    lists_say_their_row(user)
    user.visit_by_shortcut(1, "Dashboard")

    user.palette()
    user.palette_in_the_smallest_window()
    drop_downs_heard(user)
    notifications_panel(user, "tour-notifications-light.png")
    focus_follows_the_view(user)
    focus_follows_a_new_account(user, "Tour account")
    choices_heard(user)
    cells_move_by_keyboard(user)
    palette_heard_once(user)
    keyboard_stays_where_the_user_is(user, "Tour account")
    user.visit_by_shortcut(1, "Dashboard")

    settings, window = user.settings_window("tour-settings.png")
    original = user.chosen_appearance(settings)
    user.choose_appearance(settings, "Dark")
    user.close_window(window, settings, "Escape")
    dark, _ = user.check_dashboard("tour-dashboard-dark.png")
    notifications_panel(user, "tour-notifications-dark.png")
    if not brightness(launch, point) > 0.6 > 0.3 > brightness(dark, point):
        raise TourFailure("the window did not turn dark (%.2f, then %.2f)"
                          % (brightness(launch, point), brightness(dark, point)))
    user.visit_by_shortcut(3, "Knowledge Graph", until_drawn=True)
    search_graph(user, PROJECTS[2] + " memory 4", "tour-graph-search-dark.png")
    settings, window = user.settings_window("tour-settings-dark.png")
    user.choose_appearance(settings, original)
    user.close_window(window, settings, "ctrl+w")

    user.visit_by_shortcut(3, "Knowledge Graph", until_drawn=True)
    user.quit()


def walk_in_french(user):
    """The same home in French, in the appearance the first walk left (Light): the graph and
    a search in it."""
    user.visit_by_shortcut(3, FRENCH["graph page"], until_drawn=True)
    user.expect_nodes_drawn("tour-graph-fr.png")
    search_graph(user, PROJECTS[1] + " memory 2", "tour-graph-search-fr.png")
    drop_downs_heard(user)
    notifications_panel(user, "tour-notifications-fr.png")
    focus_follows_the_view(user)
    focus_follows_a_new_account(user, "Compte de visite")
    choices_heard(user)
    cells_move_by_keyboard(user)
    palette_heard_once(user)
    keyboard_stays_where_the_user_is(user, "Compte de visite")
    user.visit_by_shortcut(3, FRENCH["graph page"], until_drawn=True)
    user.quit()


SESSION_VARIABLE = "KELVO_TOUR_SESSION"


def in_own_session():
    """Runs this script again in a D-Bus session, home and runtime folder of its own: the
    accessibility bus (and everything a session bus starts) keeps its sockets and files
    there, so tours running side by side never meet."""
    root = tempfile.mkdtemp(prefix="kelvo-tour-session-")
    try:
        env = {key: value for key, value in os.environ.items()
               if key not in ("DISPLAY", "WAYLAND_DISPLAY", "DBUS_SESSION_BUS_ADDRESS", "XDG_CONFIG_HOME",
                              "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME", "AT_SPI_BUS_ADDRESS")}
        env.update(HOME=os.path.join(root, "home"), XDG_RUNTIME_DIR=os.path.join(root, "run"))
        env[SESSION_VARIABLE] = "1"
        os.makedirs(env["HOME"])
        os.makedirs(env["XDG_RUNTIME_DIR"], mode=0o700)
        return subprocess.run(["dbus-run-session", "--", sys.executable, os.path.abspath(__file__)] + sys.argv[1:],
                              env=env).returncode
    finally:
        shutil.rmtree(root, ignore_errors=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--programs", required=True, help="folder of KelvoAI, kelvo-mcp, usage_log_generator")
    parser.add_argument("--shots", required=True, help="folder for the screenshots and the program's output")
    arguments = parser.parse_args()
    if os.environ.get(SESSION_VARIABLE) != "1":
        sys.exit(in_own_session())
    arguments.programs = os.path.abspath(arguments.programs)
    os.makedirs(arguments.shots, exist_ok=True)
    started = time.monotonic()
    x = XServer(arguments.shots)
    try:
        tour(x, arguments.programs, arguments.shots)
    except TourFailure as failure:
        print("FAILED:", failure)
        for log_name in ("KelvoAI.log", "KelvoAI-fr.log"):
            log = os.path.join(arguments.shots, log_name)
            if os.path.exists(log):
                print("--- the program's output in %s (last lines) ---" % log_name)
                print("".join(open(log, errors="replace").readlines()[-30:]))
        sys.exit(1)
    finally:
        x.close()
    print("tour passed in %.1f s" % (time.monotonic() - started))


if __name__ == "__main__":
    main()
