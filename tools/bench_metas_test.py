#!/usr/bin/env python3
"""tools/bench_metas.sh on bench logs made here: a run that measured every figure passes (an aim
not met included), and every row whose figure the run lacks fails it, named."""
import os
import re
import subprocess
import tempfile
import unittest

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "bench_metas.sh")


def rows():
    """The rows of the script's table: (program, benchmark, counter, op, aim)."""
    with open(SCRIPT, encoding="utf-8") as f:
        text = f.read()
    table = text[text.index("<<'METAS'\n") + len("<<'METAS'\n"):text.index("\nMETAS\n")]
    found = []
    for line in table.splitlines():
        if line.startswith("#") or not line.strip():
            continue
        program, benchmark, counter, op, aim = line.split("\t")[:5]
        found.append((program, benchmark, counter, op, aim))
    return found


def log(skip_program=None, not_met=False, peer_not_run=None):
    """A bench log as `make bench` writes it, every row measured at its aim (or past it with
    `not_met`), but the block of `skip_program` and the peer row `peer_not_run`."""
    lines = {}
    for program, benchmark, counter, op, aim in rows():
        if program == skip_program:
            continue
        value = float(aim) * (2 if (op == "<=") == not_met else 0.5)
        lines.setdefault(program, {}).setdefault(benchmark, []).append(f"{counter}={value:g}")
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
        for program, benchmark, counter, _, _ in missing:
            self.assertIn(f"  {program} {benchmark} {counter}: not run\n", out)
        # The rows of the programs that ran are not among them.
        self.assertNotIn("orvo_dfe_bench BM_Validar", out.split("not measured in this run:")[1])

    def test_a_peer_that_did_not_run_fails_its_row_with_its_reason(self):
        status, out = run(log(peer_not_run="nfe_ler"))
        self.assertNotEqual(status, 0, out)
        self.assertIn("1 figure(s) held to an aim not measured in this run:", out)
        self.assertIn("  pares nfe_ler vezes_o_par: peer not run: no ../shared/peers\n", out)

    def test_an_empty_log_fails_every_row(self):
        status, out = run("")
        self.assertNotEqual(status, 0, out)
        self.assertIn(f"{len(rows())} figure(s) held to an aim not measured", out)
        self.assertEqual(len(re.findall(r"FAILED: ", out)), len(rows()))


if __name__ == "__main__":
    unittest.main()
