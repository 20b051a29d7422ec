#!/usr/bin/env python3
"""The include check of tools/check_layers.py: which includes it lets pass and which it refuses."""
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import check_layers  # noqa: E402


class CheckFile(unittest.TestCase):
    # (including file, include line, text of the finding or None when the include is allowed)
    CASES = [
        # down the layers, and within one library
        ("foundation/util.cpp", '#include "platform/rtl/ini_files.h"', None),
        ("dfe/xml/a.cpp", '#include "platform/net/tcp_socket.h"', None),  # through foundation
        ("nfe/xml/a.cpp", '#include "foundation/base.h"', None),
        ("nfe/xml/a.cpp", '#include "nfe/model/nfe_classes.h"', None),
        ("monitor/main.cpp", '#include "platform/report/report.h"', None),
        ("platform/report/a.cpp", '#include "platform/report/internal/canvas.h"', None),
        ("dfe/security/a.cpp", '#include "dfe/xml/internal/x.h"', None),  # same library, other subfolder
        ("foundation/a.cpp", "#include <libxml/parser.h>", None),
        ("foundation/a.cpp", '#include "beside.h"', None),
        ("foundation/a.cpp", '  #  include "platform/rtl/x.h"', None),
        # up the layers, quoted or angled
        ("foundation/a.cpp", '#include "dfe/dfe_util.h"', "foundation/ may not include dfe/"),
        ("foundation/a.h", "#include <dfe/dfe_util.h>", "foundation/ may not include dfe/"),
        ("platform/rtl/a.cpp", '#include "foundation/base.h"', "platform/rtl/ may not include foundation/"),
        ("dfe/a.cpp", '#include "nfe/model/nfe_classes.h"', "dfe/ may not include nfe/"),
        ("nfe/a.cpp", '#include "monitor/core/util_unit.h"', "nfe/ may not include monitor/core/"),
        ("monitor/core/a.cpp", '#include "monitor/main.h"', "monitor/core/ may not include monitor/"),
        # the run-time layer's own order
        ("platform/net/a.cpp", '#include "platform/http/http_engine.h"',
         "platform/net/ may not include platform/http/"),
        ("platform/rtl/a.cpp", '#include "platform/report/report.h"',
         "platform/rtl/ may not include platform/report/"),
        # families that declare no use of each other
        ("cte/a.cpp", '#include "mdfe/b.h"', "cte/ may not include mdfe/"),
        ("legacy_readers/a.cpp", '#include "cte/b.h"', None),
        # another library's private headers, even from above
        ("monitor/main.cpp", '#include "platform/report/internal/canvas.h"',
         "a private header of platform/report/"),
        ("nfe/a_test.cpp", '#include "dfe/internal/tabelas.h"', "a private header of dfe/"),
        # the test support: tests and their helper headers only
        ("nfe/a_test.cpp", '#include "tests/support/test_support.h"', None),
        ("nfe/events/evento_test_support.h", '#include "tests/support/test_support.h"', None),
        ("platform/report/report_bench.cpp", '#include "tests/support/test_support.h"', None),
        ("nfe/a.cpp", '#include "tests/support/test_support.h"', "the test support is for tests only"),
        ("monitor/main.cpp", '#include "tests/support/tax_service.h"', "the test support is for tests only"),
        # tests keep their folder's layer, plus what their program links on top
        ("foundation/a_test.cpp", '#include "dfe/dfe_util.h"', "foundation/ may not include dfe/"),
        ("platform/certstore/a_test.cpp", '#include "platform/http/http_engine.h"', None),
        ("platform/certstore/a.cpp", '#include "platform/http/http_engine.h"',
         "platform/certstore/ may not include platform/http/"),
        ("tests/support/a.h", '#include "dfe/dfe_util.h"', "tests/support/ may not include dfe/"),
        # the shell's core names no family; a command handler names the core and its family only
        ("monitor/core/a.cpp", '#include "nfe/orvo_nfe.h"', "monitor/core/ may not include nfe/"),
        ("monitor/core/a_test.cpp", '#include "nfe/orvo_nfe.h"', "monitor/core/ may not include nfe/"),
        ("monitor/core/a.cpp", '#include "monitor/nfe/comando_nfe.h"', "monitor/core/ may not include monitor/nfe/"),
        ("monitor/core/a.cpp", '#include "dfe/dfe_configuracoes.h"', None),
        ("monitor/nfe/a.cpp", '#include "monitor/core/nfe_monitor.h"', None),
        ("monitor/nfe/a.cpp", '#include "nfe/reports/danfe_rl.h"', None),
        ("monitor/nfe/a.cpp", '#include "legacy_readers/qzd_nfe_r.h"', None),
        ("monitor/nfe/a.cpp", '#include "cte/model/cte_classes.h"', "monitor/nfe/ may not include cte/"),
        ("monitor/console/a.cpp", '#include "mdfe/x.h"', "monitor/console/ may not include mdfe/"),
        # the shared form utilities know no family; the other families' forms use only them
        ("reports/common/a.cpp", '#include "nfe/orvo_nfe.h"', "reports/common/ may not include nfe/"),
        ("reports/common/a.cpp", '#include "nfe/reports/danfe_rl.h"', "reports/common/ may not include nfe/reports/"),
        ("nfe/reports/danfe_rl.cpp", '#include "reports/common/formulario_rl.h"', None),
        ("nfe/reports/danfe_rl.cpp", '#include "nfe/danfe_nfe_classes.h"', None),
        ("nfe/a.cpp", '#include "nfe/reports/danfe_rl.h"', "nfe/ may not include nfe/reports/"),
        ("cte/dacte.cpp", '#include "reports/common/formulario_rl.h"', None),
        ("cte/dacte.cpp", '#include "nfe/reports/danfe_rl.h"', "cte/ may not include nfe/reports/"),
        ("cte/reports/dacte_rl.cpp", '#include "nfe/reports/danfe_rl.h"', "cte/reports/ may not include nfe/reports/"),
        ("sat/extrato.cpp", '#include "nfe/reports/danfe_rl.h"', "sat/ may not include nfe/reports/"),
        ("boleto/reports/boleto_relatorio.cpp", '#include "nfe/reports/danfe_rl.h"',
         "boleto/reports/ may not include nfe/reports/"),
        ("boleto/reports/boleto_relatorio.cpp", '#include "nfe/danfe_nfe_classes.h"', "boleto/reports/ may not include nfe/"),
        ("boleto/reports/boleto_relatorio.cpp", '#include "reports/common/formulario_rl.h"', None),
        # the shared folder holds the shared utilities only: a form put beside them is refused
        ("reports/danfe_rl.cpp", '#include "reports/common/formulario_rl.h"', "the folder is not in the layer table"),
        ("mdfe/damdfe.cpp", '#include "nfe/danfe_nfe_classes.h"', "mdfe/ may not include nfe/"),
        ("receipts/a.cpp", '#include "nfe/reports/danfce_fortes.h"', "receipts/ may not include nfe/reports/"),
        # the NFS-e provider catalogue names the providers; the component and its handler never
        # name it, their tests and the program do
        ("nfse/providers/registro/a.cpp", '#include "nfse/providers/abaco/nfse_provider_abaco.h"', None),
        ("nfse/orvo_nfsex.cpp", '#include "nfse/providers/registro/nfse_registro_provedores.h"',
         "nfse/ may not include nfse/providers/registro/"),
        ("nfse/providers/abaco/a.cpp", '#include "nfse/providers/registro/nfse_registro_provedores.h"',
         "nfse/ may not include nfse/providers/registro/"),
        ("monitor/nfse/a.cpp", '#include "nfse/providers/registro/nfse_registro_provedores.h"',
         "monitor/nfse/ may not include nfse/providers/registro/"),
        ("nfse/a_test.cpp", '#include "nfse/providers/registro/nfse_registro_provedores.h"', None),
        ("monitor/nfse/a_test_support.h", '#include "nfse/providers/registro/nfse_registro_provedores.h"', None),
        ("monitor/main.cpp", '#include "nfse/providers/registro/nfse_registro_provedores.h"', None),
        ("nfse/providers/registro/a.cpp", '#include "monitor/nfse/comando_nfse.h"',
         "nfse/providers/registro/ may not include monitor/nfse/"),
        # the floors inside the NFS-e: the readers and writers below the provider base, the INI
        # form, the layouts' families and the providers; those may include the readers
        ("nfse/xml/nfse_xml_reader.cpp", '#include "nfse/providers/nfse_provider_kit.h"',
         "nfse/xml/ stands below nfse/providers/"),
        ("nfse/xml/nfse_secoes_ini.h", '#include "nfse/abrasf/nfse_lista_campos.h"', "nfse/xml/ stands below nfse/abrasf/"),
        ("nfse/xml/a.cpp", '#include "nfse/provider/nfse_provider_base.h"', "nfse/xml/ stands below nfse/provider/"),
        ("nfse/model/a.cpp", '#include "nfse/xml/nfse_xml_reader.h"', "nfse/model/ stands below nfse/xml/"),
        ("nfse/codes/a.cpp", '#include "nfse/config/nfse_configuracoes.h"', "nfse/codes/ stands below nfse/config/"),
        ("nfse/abrasf/a.h", '#include "nfse/xml/nfse_lista_campos.h"', None),
        ("nfse/providers/abaco/a.cpp", '#include "nfse/xml/nfse_limpeza.h"', None),
        ("nfse/xml/a.cpp", '#include "nfse/webservice/nfse_webservice_base.h"', None),  # one floor
        ("nfse/xml/a.cpp", '#include "nfse/orvo_nfsex.h"', None),  # the library's root: on no floor
        # the older component above the parts it holds, the DANFSe above the note list it prints
        ("nfse_legacy/notas/pnfs_notas_fiscais.cpp", '#include "nfse_legacy/componente/pnfs_componente.h"',
         "nfse_legacy/notas/ stands below nfse_legacy/componente/"),
        ("nfse_legacy/servicos/nfse_web_service_base.h", '#include "nfse_legacy/componente/pnfs_componente.h"',
         "nfse_legacy/servicos/ stands below nfse_legacy/componente/"),
        ("nfse_legacy/danfse/pnfs_danfse_class.cpp", '#include "nfse_legacy/componente/pnfs_componente.h"',
         "nfse_legacy/danfse/ stands below nfse_legacy/componente/"),
        ("nfse_legacy/notas/pnfs_notas_fiscais.cpp", '#include "nfse_legacy/danfse/pnfs_danfse_class.h"',
         "nfse_legacy/notas/ stands below nfse_legacy/danfse/"),
        ("nfse_legacy/danfse/pnfs_danfse_class.cpp", '#include "nfse_legacy/config/pnfs_dono.h"', None),
        ("nfse_legacy/componente/pnfs_componente.cpp", '#include "nfse_legacy/servicos/pnfs_web_services.h"', None),
        ("nfse_legacy/notas/pnfs_notas_fiscais_test.cpp", '#include "nfse_legacy/componente/pnfs_componente.h"',
         None),  # a test stands above what it tries
        ("nfse/orvo_nfsex.cpp", '#include "nfse/provider/nfse_provider_base.h"', None),
        ("nfse/xml/a_test.cpp", '#include "nfse/provider/nfse_provider_sem_fases_test_support.h"', None),
        # a folder the table does not know
        ("novidade/a.cpp", '#include "dfe/dfe_util.h"', "the folder is not in the layer table"),
    ]

    def test_includes(self):
        for path, line, expected in self.CASES:
            with self.subTest(path=path, line=line):
                findings = check_layers.check_file(path, [line])
                if expected is None:
                    self.assertEqual(findings, [])
                else:
                    self.assertEqual(len(findings), 1, findings)
                    self.assertIn(expected, findings[0])

    def test_finding_names_the_line(self):
        findings = check_layers.check_file("foundation/a.cpp", ["// x", '#include "dfe/b.h"'])
        self.assertEqual(len(findings), 1)
        self.assertTrue(findings[0].startswith('foundation/a.cpp:2: #include "dfe/b.h"'), findings[0])


class CheckTable(unittest.TestCase):
    def table(self, **changes):
        layers = dict(check_layers.LAYERS)
        layers.update(changes)
        return layers

    def test_table_of_the_repository(self):
        self.assertEqual(check_layers.check_table(), [])

    # (a changed line of the table, the finding it gives)
    CASES = [
        ({"monitor/core": ["dfe", "nfe"]}, "monitor/core/ reaches the family nfe/"),
        ({"monitor/core": ["dfe", "nfe/reports"]}, "monitor/core/ reaches the family nfe/reports/"),
        ({"reports/common": ["nfe", "platform/report"]}, "reports/common/ reaches the family nfe/"),
        ({"monitor/cte": ["monitor/core", "cte", "platform/web"]},
         "monitor/cte/ is a command handler: it names only monitor/core/ and families, not platform/web/"),
        ({"monitor/cte": ["monitor/core", "monitor/nfe"]},
         "monitor/cte/ is a command handler: it names only monitor/core/ and families, not monitor/nfe/"),
        ({"cte": ["dfe", "nfe/reports"]}, "cte/ reaches nfe/reports/: its forms use reports/common/, never the NF-e's"),
        ({"mdfe/reports": ["mdfe", "reports/common", "nfe"]}, "mdfe/reports/ reaches nfe/"),
        ({"nfse": ["dfe", "reports/common", "nfe"]}, "nfse/ reaches nfe/"),
    ]

    def test_breaking_lines(self):
        for changes, expected in self.CASES:
            with self.subTest(changes=changes):
                findings = check_layers.check_table(self.table(**changes))
                self.assertEqual(len(findings), 1, findings)
                self.assertIn(expected, findings[0])

    def test_new_handler_on_the_core_and_its_family(self):
        self.assertEqual(check_layers.check_table(self.table(**{"monitor/cte": ["monitor/core", "cte"]})), [])


class CheckTree(unittest.TestCase):
    def write(self, root, path, text):
        full = os.path.join(root, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w", encoding="utf-8") as f:
            f.write(text)

    def test_tree(self):
        with tempfile.TemporaryDirectory() as root:
            self.write(root, "foundation/a.cpp", '#include "platform/rtl/x.h"\n')
            self.write(root, "dfe/b.cpp", '#include "foundation/a.h"\n')
            # build trees, hidden folders and test data are not read
            self.write(root, "build/dfe/gerado.cpp", '#include "monitor/x.h"\n')
            self.write(root, "build-asan/x.cpp", '#include "monitor/x.h"\n')
            self.write(root, ".git/x.cpp", '#include "monitor/x.h"\n')
            self.write(root, "platform/report/testdata/x.cpp", '#include "monitor/x.h"\n')
            self.assertEqual(check_layers.check_tree(root), [])
            self.assertEqual(check_layers.main(["check_layers.py", root]), 0)

            self.write(root, "foundation/crypto/c.h", '#include <string>\n#include "dfe/b.h"\n')
            self.assertEqual(check_layers.check_tree(root),
                             ['foundation/crypto/c.h:2: #include "dfe/b.h": foundation/ may not include dfe/ '
                              '(it is not below it in the layer table of tools/check_layers.py)'])
            self.assertEqual(check_layers.main(["check_layers.py", root]), 1)

    def test_handler_include_that_breaks_the_layers(self):
        # the shell's core reaching into a handler's family, a handler reaching another family
        # through a folder it names, a family's form reaching the NF-e forms
        with tempfile.TemporaryDirectory() as root:
            self.write(root, "monitor/core/intake.cpp", '#include "monitor/core/nfe_monitor.h"\n')
            self.write(root, "monitor/nfe/comando.cpp", '#include "monitor/core/nfe_monitor.h"\n'
                                                        '#include "nfe/orvo_nfe.h"\n')
            self.write(root, "cte/dacte.cpp", '#include "reports/common/formulario_rl.h"\n')
            self.assertEqual(check_layers.main(["check_layers.py", root]), 0)

            self.write(root, "monitor/core/banco.cpp", '#include "nfe/notas_fiscais.h"\n')
            self.write(root, "monitor/nfe/outro.cpp", '#include "cte/model/cte_classes.h"\n')
            self.write(root, "cte/dacte.cpp", '#include "nfe/reports/danfe_rl.h"\n')
            self.assertEqual([f.split(": #include")[0] for f in check_layers.check_tree(root)],
                             ["cte/dacte.cpp:1", "monitor/core/banco.cpp:1", "monitor/nfe/outro.cpp:1"])
            self.assertEqual(check_layers.main(["check_layers.py", root]), 1)


class CheckBanks(unittest.TestCase):
    # (including file, include line, whether the include is refused)
    CASES = [
        ("boleto/banco.cpp", '#include "boleto/bancos/banco_itau.h"', True),  # the facade
        ("boleto/boleto_ini.cpp", '#include "boleto/bancos/tabelas_ocorrencias_banco.h"', True),  # the component
        ("boleto/reports/boleto_relatorio.cpp", '#include "boleto/bancos/banco_itau.h"', True),
        ("boleto/bancos/registro_bancos.cpp", '#include "boleto/bancos/banco_itau.h"', False),
        ("boleto/bancos/banco_bic.cpp", '#include "boleto/bancos/banco_bradesco.h"', False),  # a bank on another
        ("boleto/banco_test.cpp", '#include "boleto/bancos/banco_itau.h"', False),  # tests try the banks
        ("boleto/banco.cpp", '#include "boleto/banco_base.h"', False),
        ("monitor/cob/a.cpp", '#include "boleto/bancos/banco_itau.h"', False),  # the layer table's business
    ]

    def test_bank_headers(self):
        for path, line, refused in self.CASES:
            with self.subTest(path=path, line=line):
                findings = check_layers.check_bank_includes(path, [line])
                self.assertEqual(bool(findings), refused, findings)
                if refused:
                    self.assertIn(f"{path}:1: ", findings[0])
                    self.assertIn("boleto/bancos/registro_bancos.cpp", findings[0])

    def test_circles(self):
        component = {
            "boleto/boleto.h": ['#include "boleto/banco.h"'],
            "boleto/boleto.cpp": ['#include "boleto/boleto.h"'],
            "boleto/banco.h": ['#include "boleto/banco_base.h"'],
            "boleto/banco.cpp": ['#include "boleto/banco.h"', '#include "boleto/boleto.h"'],
            "boleto/banco_base.h": [],
            "boleto/bancos/banco_itau.h": ['#include "boleto/banco.h"'],
            "boleto/bancos/banco_itau.cpp": ['#include "boleto/bancos/banco_itau.h"'],
            "boleto/bancos/registro_bancos.cpp": ['#include "boleto/bancos/banco_itau.h"'],
        }
        # the component's own tie (boleto <-> banco) passes; the banks stand above it
        self.assertEqual(check_layers.check_boleto_circles(component), [])
        # a bank the facade reaches back, through a header or a source
        for path in ("boleto/banco.h", "boleto/banco.cpp"):
            with self.subTest(path=path):
                files = dict(component)
                files[path] = files[path] + ['#include "boleto/bancos/banco_itau.h"']
                findings = check_layers.check_boleto_circles(files)
                self.assertEqual(len(findings), 1, findings)
                self.assertIn("boleto/bancos/banco_itau", findings[0])

    def test_tree(self):
        with tempfile.TemporaryDirectory() as root:
            CheckTree.write(None, root, "boleto/banco.h", '#include "boleto/banco_base.h"\n')
            CheckTree.write(None, root, "boleto/bancos/banco_itau.cpp", '#include "boleto/banco.h"\n')
            self.assertEqual(check_layers.check_tree(root), [])
            CheckTree.write(None, root, "boleto/banco.cpp", '#include "boleto/bancos/banco_itau.h"\n')
            findings = check_layers.check_tree(root)
            self.assertEqual(len(findings), 1, findings)
            self.assertTrue(findings[0].startswith("boleto/banco.cpp:1: "), findings)


class CheckIncludeCircles(unittest.TestCase):
    def test_circles(self):
        files = {
            "ecf/a.h": ['#include "ecf/b.h"', "#include <string>"],
            "ecf/b.h": ['#include "c.h"'],  # beside the including file
            "ecf/c.h": ["// nothing"],
            "ecf/a.cpp": ['#include "ecf/a.h"', '#include "ecf/c.h"'],
            "dfe/d.h": ['#include "ecf/c.h"'],
        }
        self.assertEqual(check_layers.check_include_circles(files), [])
        # c.h reaching back to a.h, quoted from the root or beside it, closes a -> b -> c -> a
        for include in ('#include "ecf/a.h"', '#include "a.h"', "#include <ecf/a.h>"):
            with self.subTest(include=include):
                circled = dict(files, **{"ecf/c.h": ["// nothing", include]})
                self.assertEqual(check_layers.check_include_circles(circled),
                                 [f'ecf/c.h:2: #include "ecf/a.h": the files ecf/a.h -> ecf/b.h -> ecf/c.h -> ecf/a.h '
                                  f"include one another in a circle: a header stands above what it includes"])
        # an angled include is never the file beside: <a.h> names a system header
        self.assertEqual(check_layers.check_include_circles(dict(files, **{"ecf/c.h": ["#include <a.h>"]})), [])
        # two circles, each named once, the shortest way round
        two = dict(files, **{"ecf/c.h": ['#include "ecf/b.h"', '#include "ecf/a.h"'],
                             "dfe/d.h": ['#include "dfe/e.h"'], "dfe/e.h": ['#include "dfe/d.h"']})
        findings = check_layers.check_include_circles(two)
        self.assertEqual(len(findings), 2, findings)
        self.assertIn("the files dfe/d.h -> dfe/e.h -> dfe/d.h include", findings[0])
        self.assertIn("the files ecf/a.h -> ecf/b.h -> ecf/c.h -> ecf/a.h include", findings[1])

    def test_tests_stand_outside(self):
        with tempfile.TemporaryDirectory() as root:
            CheckTree.write(None, root, "nfse/a_test_support.h", '#include "nfse/b_test_support.h"\n')
            CheckTree.write(None, root, "nfse/b_test_support.h", '#include "nfse/a_test_support.h"\n')
            self.assertEqual(check_layers.check_tree(root), [])

    def test_planted_circle_in_a_copy_of_the_repository(self):
        # The repository's own sources, copied as they stand, pass; one include that makes the
        # fiscal printer's tables reach back to the component closes a circle the check names.
        repository = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
        script = os.path.join(repository, "tools", "check_layers.py")
        with tempfile.TemporaryDirectory() as scratch:
            for path in check_layers.source_files(repository):
                os.makedirs(os.path.join(scratch, os.path.dirname(path)), exist_ok=True)
                shutil.copyfile(os.path.join(repository, path), os.path.join(scratch, path))
            run = subprocess.run([sys.executable, script, scratch], capture_output=True, text=True, timeout=600)
            self.assertEqual((run.returncode, run.stdout), (0, "includes respect the layers\n"), run.stderr)

            tables = os.path.join(scratch, "ecf", "ecf_tabelas.h")
            with open(tables, encoding="utf-8") as f:
                lines = f.read().splitlines()
            at = next(i for i, line in enumerate(lines) if line.startswith("#include")) + 1
            lines.insert(at, '#include "ecf/orvo_ecf.h"')
            with open(tables, "w", encoding="utf-8") as f:
                f.write("\n".join(lines) + "\n")
            run = subprocess.run([sys.executable, script, scratch], capture_output=True, text=True, timeout=600)
            self.assertEqual(run.returncode, 1, run.stdout)
            # named from its first file by name, at the include of the circle that leads back to it
            with open(os.path.join(scratch, "ecf", "orvo_ecf.h"), encoding="utf-8") as f:
                back = 1 + f.read().splitlines().index('#include "ecf/ecf_class.h"')
            self.assertEqual(run.stdout.splitlines(), [
                f'ecf/orvo_ecf.h:{back}: #include "ecf/ecf_class.h": the files ecf/ecf_class.h -> ecf/ecf_tabelas.h '
                "-> ecf/orvo_ecf.h -> ecf/ecf_class.h include one another in a circle: a header stands above "
                "what it includes",
                "1 include(s) break the layers"])


class CheckOwnedParts(unittest.TestCase):
    PARTS = [("nfse/nfse_notas_fiscais", "nfse/orvo_nfsex"), ("legado/notas/", "legado/componente/")]
    # (including file, include line, whether the include is refused)
    CASES = [
        ("nfse/nfse_notas_fiscais.cpp", '#include "nfse/orvo_nfsex.h"', True),
        ("nfse/nfse_notas_fiscais.h", '#include "nfse/orvo_nfsex.h"', True),
        ("nfse/nfse_notas_fiscais.cpp", '#include "nfse/nfse_dono_notas.h"', False),  # the interface
        ("nfse/orvo_nfsex.cpp", '#include "nfse/nfse_notas_fiscais.h"', False),  # the owner holds its part
        ("nfse/nfse_notas_fiscais_test.cpp", '#include "nfse/orvo_nfsex.h"', False),  # a test tries both
        ("nfse/nfse_provider_manager.cpp", '#include "nfse/orvo_nfsex.h"', False),  # no part of the pair
        ("legado/notas/lista.cpp", '#include "legado/componente/componente.h"', True),  # a folder part
        ("legado/notas/lista.cpp", '#include "legado/danfse/danfse.h"', False),
    ]

    def test_includes(self):
        for path, line, refused in self.CASES:
            with self.subTest(path=path, line=line):
                findings = check_layers.check_owned_parts(path, [line], self.PARTS)
                self.assertEqual(bool(findings), refused, findings)
                if refused:
                    self.assertTrue(findings[0].startswith(f"{path}:1: "), findings)

    def test_tree(self):
        with tempfile.TemporaryDirectory() as root:
            CheckTree.write(None, root, "nfse/nfse_notas_fiscais.cpp", '#include "nfse/nfse_dono_notas.h"\n')
            self.assertEqual(check_layers.check_tree(root), [])
            CheckTree.write(None, root, "nfse/nfse_notas_fiscais.cpp", '#include "nfse/orvo_nfsex.h"\n')
            findings = check_layers.check_tree(root)
            self.assertEqual(len(findings), 1, findings)
            self.assertTrue(findings[0].startswith("nfse/nfse_notas_fiscais.cpp:1: "), findings)


if __name__ == "__main__":
    unittest.main()
