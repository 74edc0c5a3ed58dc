#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""The program keeps one top-level window for its whole run under Wayland (run by run_wayland.sh).

The program runs with WAYLAND_DEBUG=client, so its log holds every Wayland request it makes.
The driver goes through all three screens by accessibility actions: the menu, 問題演習 to its
results, the review of all questions, back to the set-up and the menu, 模擬試験 and back, 終了.
Each screen must show its controls in the one program window. Then the log must show exactly
one program toplevel created, and that toplevel neither destroyed nor unmapped before 終了.
Message boxes are toplevels with a parent and are counted apart.
"""

import argparse
import os
import re
import sys
import traceback

from desktop import CAPTION, SANITIZER_REPORT, Failure, Program, Trail

MENU = ['button:問題演習', 'button:模擬試験', 'button:特別試験', 'button:終了']
SETUP = ['button:出題開始', 'button:メニューに戻る']
QUESTION = ['button:○', 'button:×', 'button:メニューに戻る']
RESULTS = ['button:出題画面に戻る', 'button:間違えた問題を復習する', 'button:全ての問題を復習する']
REVIEW = ['button:出題画面に戻る', 'button:結果表示に戻る', 'label:第1問']

# libwayland stamps each line with a clock in a fixed-width field: "[1234567.890]", or with
# leading blanks while the clock has fewer digits ("[ 208959.860]").
PROTOCOL = re.compile(r'^\[\s*[0-9.]+\] ')
REQUEST = re.compile(r'^\[\s*[0-9.]+\]\s+-> (\w+)@(\d+)\.(\w+)\((.*)\)$')
NEW_ID = re.compile(r'new id (\w+)@(\d+)')


class Toplevel:
    def __init__(self, surface):
        self.surface = surface
        self.title = ''
        self.parent = None
        self.destroyed = False
        self.unmapped = 0


def toplevels(log):
    """The toplevels the program asked for, from its Wayland requests in order. Object ids are
    reused once freed, so each request goes to whatever toplevel holds the id at that time."""
    surface_of = {}  # xdg_surface id -> wl_surface id
    live = {}  # xdg_toplevel id -> Toplevel
    made = []
    for line in log.splitlines():
        m = REQUEST.match(line)
        if not m:
            continue
        interface, oid, request, args = m.groups()
        if interface == 'xdg_wm_base' and request == 'get_xdg_surface':
            new = NEW_ID.search(args).group(2)
            surface_of[new] = re.search(r'wl_surface@(\d+)', args).group(1)
        elif interface == 'xdg_surface' and request == 'get_toplevel':
            top = Toplevel(surface_of.get(oid))
            live[NEW_ID.search(args).group(2)] = top
            made.append(top)
        elif interface == 'xdg_toplevel' and oid in live:
            top = live[oid]
            if request == 'set_title':
                top.title = args.strip('"')
            elif request == 'set_parent' and args != 'nil':
                top.parent = args
            elif request == 'destroy':
                top.destroyed = True
                del live[oid]
        elif interface == 'wl_surface' and request == 'attach' and args.startswith('nil'):
            for top in live.values():
                if top.surface == oid:
                    top.unmapped += 1
    return made


def check_log(log):
    """The problems the log shows, against one program toplevel kept until 終了."""
    if '-> wl_display@1.get_registry(' not in log or 'xdg_wm_base' not in log:
        return ['the log shows no Wayland connection: the program did not use the wayland platform']
    made = toplevels(log)
    windows = [t for t in made if t.parent is None]
    boxes = len(made) - len(windows)
    problems = []
    if len(windows) != 1:
        problems.append(f'{len(windows)} toplevels created (want 1; message boxes apart: {boxes})')
    destroyed = sum(t.destroyed for t in windows)
    if destroyed:
        problems.append(f'{destroyed} program toplevels destroyed before 終了 (want 0)')
    unmapped = sum(t.unmapped for t in windows)
    if unmapped:
        problems.append(f'the program window was unmapped {unmapped} times (a null buffer attached)')
    if windows and windows[0].title != CAPTION:
        problems.append(f'the program window is titled {windows[0].title!r}, expected {CAPTION!r}')
    return problems


class WaylandProgram(Program):
    """The program with its Wayland requests logged, and every shown screen read through AT-SPI."""

    def output_excerpt(self, lines=14):
        """The program's own last words (a sanitizer report first), without the protocol log."""
        own = [line for line in self.output().splitlines() if line.strip() and not PROTOCOL.match(line)]
        for i, line in enumerate(own):
            if SANITIZER_REPORT.search(line):
                return '\n'.join(own[i:i + lines])
        return '\n'.join(own[-lines:])

    def screen(self, what, items, timeout=10.0):
        """Waits for the one program window to show all of items, with no box open."""
        self.trail.append(f'expect {what}')

        def shows(screen, boxes):
            if screen is None or boxes:
                raise Failure(f'not one program window alone; {self.describe()}')
            missing = [i for i in items if not screen.has(i)]
            if missing:
                raise Failure(f'missing {missing}; {screen.describe()}')
            return screen

        return self.wait(what, shows, timeout)


def drive(p):
    menu = p.screen('the menu', MENU, timeout=30)
    p.press(menu.control('button:問題演習'))
    setup = p.screen('the practice set-up', SETUP + ['bar:50'])
    p.set_value(setup.control('bar:50'), 2)
    setup = p.screen('the practice set-up for 2 questions', SETUP + ['bar:2'])
    p.press(setup.control('button:出題開始'))
    for number, mark in ((1, '○'), (2, '×')):
        question = p.screen(f'question {number}', QUESTION + [f'label:第{number}問'])
        p.press(question.control(f'button:{mark}'))
        after = 'button:次の問題' if number == 1 else 'button:結果表示'
        p.press(p.screen(f'question {number} judged', [after, f'label:第{number}問']).control(after))
    results = p.screen('the results', RESULTS)
    p.press(results.control('button:全ての問題を復習する'))
    p.press(p.screen('the review of all', REVIEW).control('button:出題画面に戻る'))
    p.press(p.screen('the practice set-up again', SETUP + ['bar:2']).control('button:メニューに戻る'))
    p.press(p.screen('the menu again', MENU).control('button:模擬試験'))
    p.press(p.screen('the mock exam set-up', SETUP + ['label:模擬試験']).control('button:メニューに戻る'))
    menu = p.screen('the menu at the end', MENU)
    p.settle(0.5)
    # The program ends at once on 終了 without closing its window, so the log up to here is
    # the whole run.
    log = p.output()
    p.press(menu.control('button:終了'))
    p.expect_exit()
    return log


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument('program', help='the built program, with its bank folder beside it')
    parser.add_argument('--work', required=True, help='a scratch folder for the log')
    args = parser.parse_args()
    os.environ['WAYLAND_DEBUG'] = 'client'
    os.environ.pop('DISPLAY', None)
    trail = Trail()
    p = WaylandProgram(os.path.realpath(args.program), os.path.join(args.work, 'program.log'), trail)
    steps = ''
    try:
        problems = check_log(drive(p))
    except Exception as e:  # noqa: BLE001 - any error fails the check
        problems = [str(e) if isinstance(e, Failure) else traceback.format_exc()]
        problems += check_log(p.output())
        steps = '  last steps: ' + ' | '.join(trail[-6:])
    finally:
        p.stop()
    if problems:
        print('FAIL one_window_wayland: ' + '; '.join(problems), flush=True)
        if steps:
            print(steps, flush=True)
        return 1
    print('PASS one_window_wayland: one program toplevel, kept and mapped from start to 終了', flush=True)
    return 0


if __name__ == '__main__':
    sys.exit(main())
