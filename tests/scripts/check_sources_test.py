#!/usr/bin/env python3
"""scripts/check-sources on small sources: the member coroutines it must refuse, and the guarded
forms (and the control flow around them) it must let through.

Usage: check_sources_test.py <source root>
"""

import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

ROOT = Path(sys.argv[1] if len(sys.argv) > 1 else Path(__file__).resolve().parents[2])
CHECK = ROOT / "scripts" / "check-sources"

# (name, body of "QCoro::Task<> Screen::run()", refused)
CASES = [
    ("a member read after the answer", """
        const Reply reply = co_await client_.send();
        state_ = reply;""", True),
    ("a signal of its own after the answer", """
        co_await client_.send();
        Q_EMIT changed();""", True),
    ("the QPointer tested first", """
        QPointer<Screen> self(this);
        const Reply reply = co_await client_.send();
        if (!self)
            co_return;
        state_ = reply;""", False),
    ("the liveness guard ensured first", """
        const Liveness::Guard alive = liveness_.guard();
        const Reply reply = co_await client_.send();
        alive.ensure();
        state_ = reply;""", False),
    ("the next request's own address read unguarded", """
        co_await client_.send();
        co_await other_.send();""", True),
    ("a catch of the request that reads a member untested", """
        QPointer<Screen> self(this);
        try {
            const Reply reply = co_await client_.send();
            if (!self)
                co_return;
            state_ = reply;
        } catch (...) {
            error_ = true;
        }""", True),
    ("a catch that tests, and the code after it", """
        QPointer<Screen> self(this);
        try {
            co_await client_.send();
            if (!self)
                co_return;
        } catch (...) {
            if (!self)
                co_return;
            error_ = true;
        }
        state_ = {};""", False),
    ("code after a catch that neither tests nor leaves", """
        QPointer<Screen> self(this);
        try {
            co_await client_.send();
            if (!self)
                co_return;
        } catch (...) {
            failed = true;
        }
        state_ = {};""", True),
    ("a catch inside a tested stretch", """
        QPointer<Screen> self(this);
        co_await client_.send();
        if (!self)
            co_return;
        try {
            parse();
        } catch (...) {
            error_ = true;
        }""", False),
    ("one of two requests chosen by an if", """
        if (first)
            co_await client_.send();
        else
            co_await other_.send();""", False),
    ("nothing after a co_return", """
        if (held_) {
            co_await client_.send();
            co_return;
        }
        state_ = {};""", False),
]


def check(body, class_name="Screen"):
    source = f"QCoro::Task<> {class_name}::run()\n{{{body}\n}}\n"
    with tempfile.TemporaryDirectory() as folder:
        path = Path(folder) / "screen.cpp"
        path.write_text(source, encoding="utf-8")
        run = subprocess.run([sys.executable, str(CHECK), str(path)], capture_output=True,
                             text=True)
    return run.returncode, run.stdout


class MemberCoroutines(unittest.TestCase):
    def test_cases(self):
        for name, body, refused in CASES:
            with self.subTest(name):
                code, output = check(body)
                self.assertEqual(code == 1, refused, output)
                if refused:
                    self.assertIn("Screen::run uses its object after a co_await", output)

    def test_a_class_the_process_keeps_is_left_alone(self):
        code, output = check(CASES[0][1], class_name="ApiClient")
        self.assertEqual(code, 0, output)


class PrivateSignals(unittest.TestCase):
    CASES = [
        ("a thread's end awaited directly", "co_await qCoro(worker, &QThread::finished);", True),
        ("a timer awaited directly", "co_await qCoro(&timer, &QTimer::timeout, 1s);", True),
        ("through a relay", "co_await qCoro(&ended, &SignalRelay::fired);", False),
        ("a signal of our own", "co_await qCoro(flight.get(), &Flight::finished);", False),
    ]

    def test_cases(self):
        for name, line, refused in self.CASES:
            with self.subTest(name):
                code, output = check("\n        " + line, class_name="ApiClient")
                self.assertEqual(code == 1, refused, output)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
