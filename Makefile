# make test        install what is missing, build, run every test
# make run         build and start the monitor in run/
# make check-asan  the tests under AddressSanitizer and UndefinedBehaviorSanitizer (-O1; one test
#                  to a core and to ASAN_MEMORY_GB of memory: the sanitizers make the tests compute
#                  far more than they wait)
# make bench       build and run the benchmarks, then list every figure held to an aim beside it
# make docs        write the generated parts of docs/ (the commands of each object, the settings keys)
# make fuzz        build the fuzz targets with clang (libFuzzer, ASan, UBSan) and run each
#                  for FUZZ_SECONDS seconds
SHELL := /bin/bash
BUILD ?= build
JOBS ?= $(shell nproc)
# Tests run three to a core: most of their time is spent waiting (on the monitor program, a
# stand-in service, a serial line's time-out), not computing.
TEST_JOBS ?= $(shell echo $$(( 3 * $(JOBS) )))
CMAKE_FLAGS ?=
export CCACHE_BASEDIR ?= $(CURDIR)
export CCACHE_NOHASHDIR ?= true
export CCACHE_DIR ?= $(HOME)/.cache/ccache
export CCACHE_MAXSIZE ?= 5G

.PHONY: deps configure build test check-asan bench fuzz docs run sefaz-teste balanca-teste console-screenshots golden headers sources clean

# Installs the Debian packages of packages.txt (or of the list PACKAGES names) that are not
# installed yet.
PACKAGES ?= packages.txt
deps:
	@missing=$$(for p in $$(grep -v '^\s*#' $(PACKAGES)); do \
	    dpkg-query -W -f='$${Status}\n' $$p 2>/dev/null | grep -q '^install ok installed' || echo $$p; done); \
	if [ -n "$$missing" ]; then \
	  echo "Installing:" $$missing; \
	  SUDO=$$( [ $$(id -u) -eq 0 ] || echo sudo ); \
	  $$SUDO apt-get update -qq && \
	  DEBIAN_FRONTEND=noninteractive $$SUDO apt-get install -y -qq --no-install-recommends $$missing; \
	fi

$(BUILD)/build.ninja: | deps
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_FLAGS)

configure: deps $(BUILD)/build.ninja

build: configure
	cmake --build $(BUILD) -j $(JOBS)

test: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(TEST_JOBS)

# Remakes the golden pictures of the printed forms (look at each before committing it).
golden: build
	BUILD=$(BUILD) tools/make_golden.sh

# Regenerates the documentation pages made from the code: the command and settings tables and the
# NFS-e city catalogue (a test fails when any of them is stale).
docs: configure
	python3 tools/gerar_docs.py $(CURDIR)
	cmake --build $(BUILD) -j $(JOBS) --target orvo_catalogo_nfse
	$(BUILD)/monitor/orvo_catalogo_nfse docs/nfse-cities.md

# Compiles every header on its own, so none builds only thanks to its includers (some minutes;
# not part of `make test`).
headers: build
	BUILD=$(BUILD) tools/check_headers.sh

# Compiles every source on its own, outside the unity batches of the build, so none builds only
# thanks to the sources batched with it (some minutes; PASTAS="boleto monitor/cob" limits it).
sources: build
	BUILD=$(BUILD) tools/check_headers.sh --fontes $(PASTAS)

# The sanitizer run: at most one test to a core, and no more tests at once than the machine's
# memory holds at ASAN_MEMORY_GB each (a program test with its monitor and stand-ins under the
# sanitizers); ASAN_TEST_JOBS sets the count outright.
ASAN_MEMORY_GB ?= 3
ASAN_TEST_JOBS ?= $(shell m=$$(awk '/^MemTotal:/ {print int($$2 / 1048576 / $(ASAN_MEMORY_GB))}' /proc/meminfo); \
  j=$(JOBS); [ "$$m" -lt 1 ] && m=1; echo $$(( m < j ? m : j )))
check-asan:
	LSAN_OPTIONS=suppressions=$(CURDIR)/tools/lsan_suppressions.txt \
	  $(MAKE) test BUILD=build-asan CMAKE_FLAGS="-DORVO_SANITIZE=ON" TEST_JOBS=$(ASAN_TEST_JOBS)

bench:
	$(MAKE) build BUILD=build-bench CMAKE_FLAGS="-DORVO_BENCHMARKS=ON -DCMAKE_BUILD_TYPE=Release"
	-$(MAKE) deps PACKAGES=tools/pacotes_pares.txt
	-@command -v npm >/dev/null || $(MAKE) deps PACKAGES=tools/pacotes_pares_npm.txt
	@for b in build-bench/*/*_bench build-bench/*/*/*_bench; do [ -x "$$b" ] && { echo "== $$b carga=$$(cut -d' ' -f1 /proc/loadavg)"; "$$b"; }; done 2>&1 \
	  | tee build-bench/bench.txt; true
	@echo "== pares" | tee -a build-bench/bench.txt
	@tools/medir_pares.py build-bench 2>&1 | tee -a build-bench/bench.txt; true
	@echo "== the figures the speed work is held to, from this run (build-bench/bench.txt)"
	@tools/bench_metas.sh build-bench/bench.txt

# The generated parts of docs/: the lists of commands of docs/commands.md, read from each command
# object's routing code (a test of `make test` fails while they differ from what this writes).

# Each target starts from the seed corpus its replay program writes (the same seeds
# `make test` replays); inputs that find a fault are saved as build-fuzz/fuzz/crash-*.
FUZZ_SECONDS ?= 60
FUZZ_TARGETS := comando ini xml nfe_ini nfe_json nfe_xml nfe_txt respostas cte mdfe leitores_antigos evento_ini \
  comprovante console_http cfe_sat distribuicao respostas_rede nfse balanca cnab_retorno tef_resposta ecf_resposta
fuzz: deps
	cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORVO_FUZZ=ON \
	  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
	cmake --build build-fuzz -j $(JOBS) --target $(foreach t,$(FUZZ_TARGETS),orvo_fuzz_$(t) orvo_fuzz_$(t)_replay)
	@set -e; for t in $(FUZZ_TARGETS); do \
	  echo "== fuzz $$t for $(FUZZ_SECONDS) s"; \
	  build-fuzz/fuzz/orvo_fuzz_$${t}_replay --so-gerar build-fuzz/fuzz/corpus/$$t; \
	  build-fuzz/fuzz/orvo_fuzz_$$t build-fuzz/fuzz/corpus/$$t -max_total_time=$(FUZZ_SECONDS) \
	    -detect_leaks=0 -print_final_stats=1 -artifact_prefix=build-fuzz/fuzz/; \
	done

# The monitor's program folder is run/, made (or an older one mended) by orvo_preparar_pasta, the
# code the program tests make their folders with (tools/pasta/pasta_do_programa.h): a settings
# file of layout 4.00 in homologation (production is set deliberately) and, when the shared data
# is beside the repository, the NF-e, CT-e, MDF-e and NFS-e schemas linked into run/schemas and the
# ICP-Brasil roots as the trusted CA file of the tax services, unless the settings name one.
SHARED_DATA ?= $(or $(ORVO_SHARED_DATA),$(abspath $(CURDIR)/../shared/data))
run: build
	@$(BUILD)/tools/orvo_preparar_pasta run "$(SHARED_DATA)"
	@echo "Monitor running in $(CURDIR)/run"
	@echo "  drop a command file:  $(CURDIR)/run/ENTNFE.TXT   (e.g. NFE.Ativo)"
	@echo "  the answer appears:   $(CURDIR)/run/SAINFE.TXT"
	@echo "  the console: the address printed below as \"Console:\" (open it in a browser)"
	@echo "  stop: the command NFE.EncerrarMonitor, or Ctrl+C"
	cd run && exec ../$(BUILD)/monitor/orvo_monitor

# The local homologation service: every NF-e/NFC-e service on 127.0.0.1, keeping what it
# authorised in run/sefaz-teste/autoridade/. It makes (or mends) run/ first, as `make run` does, so
# either may come first. It prints the settings the monitor needs; `make sefaz-teste CONFIGURAR=1`
# also writes them into run/Vestrel_DFe.ini (a running monitor reads them with NFE.LerIni);
# with MUNICIPIO=<IBGE> the NFS-e settings name that city of the service instead of Sao Paulo.
# It listens on three ports of 127.0.0.1 (HTTP, HTTPS, HTTPS demanding the client certificate):
# free ones at each start, or PORTAS=<http>,<https>,<https-cert>.
sefaz-teste: build
	@$(BUILD)/tools/orvo_preparar_pasta run "$(SHARED_DATA)"
	ORVO_TEST_PKI=$(CURDIR)/$(BUILD)/test-pki $(BUILD)/monitor/orvo_sefaz_teste run $(if $(CONFIGURAR),--configurar) $(if $(MUNICIPIO),--municipio $(MUNICIPIO)) $(if $(PORTAS),--portas $(PORTAS))

# A scripted checkout scale on a pseudo-terminal, for trying "BAL.LerPeso" by hand beside
# `make run` (it prints the port to set as "PortaBalanca").
balanca-teste: build
	$(BUILD)/monitor/orvo_balanca_teste

# Headless Chromium pictures of every panel of the console, in console-screenshots/.
console-screenshots: build
	tools/console_screenshots.sh console-screenshots

clean:
	rm -rf build build-asan build-bench build-fuzz
