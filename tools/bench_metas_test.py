#!/usr/bin/env python3
"""tools/bench_metas.sh on bench logs made here: a run that measured every figure passes (an aim
not met included), and every row whose figure (or floor) the run lacks fails it, named."""
import os
import re
import subprocess
import tempfile
import unittest

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "bench_metas.sh")


def rows():
    """The rows of the script's table: (program, benchmark, counter, op, aim, floor counter or "")."""
    with open(SCRIPT, encoding="utf-8") as f:
        text = f.read()
    table = text[text.index("<<'METAS'\n") + len("<<'METAS'\n"):text.index("\nMETAS\n")]
    found = []
    for line in table.splitlines():
        if line.startswith("#") or not line.strip():
            continue
        fields = line.split("\t")
        program, benchmark, counter, op, aim = fields[:5]
        found.append((program, benchmark, counter, op, aim, fields[6] if len(fields) > 6 else ""))
    return found


def log(skip_program=None, not_met=False, peer_not_run=None, floor_not_run=None):
    """A bench log as `make bench` writes it, every row measured at its aim (or past it with
    `not_met`; a row of no aim at 1) with its floor, but the block of `skip_program`, the peer row
    `peer_not_run` and the floor of the benchmark `floor_not_run`."""
    lines = {}
    for program, benchmark, counter, op, aim, floor in rows():
        if program == skip_program:
            continue
        value = 1.0 if op == "-" else float(aim) * (2 if (op == "<=") == not_met else 0.5)
        counters = lines.setdefault(program, {}).setdefault(benchmark, [])
        counters.append(f"{counter}={value:g}")
        if floor and benchmark != floor_not_run:
            counters.append(f"{floor}=3.25")
    out = []
    for program, benchmarks in lines.items():
        out.append(f"== build-bench/x/{program} carga=3.5" if program != "pares" else "== pares")
        for benchmark, counters in benchmarks.items():
            if benchmark == peer_not_run:
                out.append(f"{benchmark}  peer not run: no ../shared/peers")
            else:
                out.append(f"{benchmark}/real_time  12 ms  11 ms  5  " + " ".join(counters))
    return "\n".join(out) + "\n"


def run(text):
    with tempfile.NamedTemporaryFile("w", suffix=".txt", delete=False) as f:
        f.write(text)
    try:
        r = subprocess.run(["bash", SCRIPT, f.name], capture_output=True, text=True)
    finally:
        os.unlink(f.name)
    return r.returncode, r.stdout + r.stderr


class BenchMetas(unittest.TestCase):
    def test_a_run_that_measured_every_figure_passes_met_or_not(self):
        for not_met in (False, True):
            with self.subTest(not_met=not_met):
                status, out = run(log(not_met=not_met))
                self.assertEqual(status, 0, out)
                self.assertNotIn("FAILED", out)
                self.assertIn("NOT MET" if not_met else " met", out)

    def test_a_program_missing_from_the_log_fails_every_row_of_it_by_name(self):
        status, out = run(log(skip_program="orvo_monitor_inicio_bench"))
        self.assertNotEqual(status, 0, out)
        missing = [r for r in rows() if r[0] == "orvo_monitor_inicio_bench"]
        self.assertGreater(len(missing), 10)
        self.assertIn(f"{len(missing)} figure(s) held to an aim not measured in this run:", out)
        for program, benchmark, counter, _, _, _ in missing:
            self.assertIn(f"  {program} {benchmark} {counter}: not run\n", out)
        # The rows of the programs that ran are not among them.
        self.assertNotIn("orvo_dfe_bench BM_Validar", out.split("not measured in this run:")[1])

    def test_a_peer_that_did_not_run_fails_its_row_with_its_reason(self):
        status, out = run(log(peer_not_run="nfe_ler"))
        self.assertNotEqual(status, 0, out)
        self.assertIn("1 figure(s) held to an aim not measured in this run:", out)
        self.assertIn("  pares nfe_ler vezes_o_par: peer not run: no ../shared/peers\n", out)

    def test_a_figure_over_a_floor_fails_without_its_floor_and_shows_it_with_it(self):
        with_floor = [r for r in rows() if r[5]]
        self.assertGreaterEqual(len(with_floor), 3)
        status, out = run(log())
        self.assertEqual(status, 0, out)
        self.assertIn("3.250", out)
        program, benchmark, counter, _, _, floor = with_floor[0]
        status, out = run(log(floor_not_run=benchmark))
        self.assertNotEqual(status, 0, out)
        self.assertIn(f"  {program} {benchmark} {counter}: floor not run (no {floor})\n", out)

    def test_a_figure_of_no_aim_is_shown_beside_the_others(self):
        beside = [r for r in rows() if r[3] == "-"]
        self.assertTrue(beside)
        status, out = run(log(not_met=True))
        self.assertEqual(status, 0, out)
        self.assertEqual(out.count("beside, no aim"), len(beside))

    def test_a_cut_or_non_number_figure_fails_its_row_naming_it(self):
        with_floor = [r for r in rows() if r[5] and r[3] != "-"]
        program, benchmark, counter, _, _, floor = with_floor[0]
        for bad in ("", "nan", "1.2.3", "abc", "-"):
            with self.subTest(figure=bad):
                text = re.sub(rf"(^{re.escape(benchmark)}/\S* .*?\b){re.escape(counter)}=[^ ]*",
                              rf"\g<1>{counter}={bad}", log(), count=1, flags=re.M)
                self.assertIn(f"{counter}={bad} ", text + " ")
                status, out = run(text)
                self.assertNotEqual(status, 0, out)
                self.assertIn(f"  {program} {benchmark} {counter}: unreadable figure ({counter}={bad})\n", out)
            with self.subTest(floor=bad):
                text = log().replace(f"{floor}=3.25", f"{floor}={bad}", 1)
                status, out = run(text)
                self.assertNotEqual(status, 0, out)
                self.assertIn(f": unreadable floor ({floor}={bad})\n", out)

    def test_an_empty_log_fails_every_row(self):
        status, out = run("")
        self.assertNotEqual(status, 0, out)
        self.assertIn(f"{len(rows())} figure(s) held to an aim not measured", out)
        self.assertEqual(len(re.findall(r"FAILED: ", out)), len(rows()))


if __name__ == "__main__":
    unittest.main()
