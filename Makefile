# The two commands a learner needs are `make run` and `make test`; everything
# else here serves them (or the developers: bench, sanitizers, fuzzing).

BUILD      ?= build
SAN_BUILD  ?= build-sanitize
FUZZ_BUILD ?= build-fuzz
DEB_BUILD  ?= build-deb
JOBS       ?= $(shell nproc)

# The Debian packages that building and running the program need (make run:
# the compiler, Qt with its translation tools and translations, Xlib (the
# keyboard: where a key lies, Caps Lock), the speech
# client library, and speech-dispatcher with a voice so that Speak speaks;
# libxml2 for verbilo-db), and those the tests, the benchmarks, the
# manual pages, the icons and the tools need besides (make test, make build):
# `make deps` installs both, `make deps-run` the first only.
RUN_PACKAGES := cmake make g++ pkg-config qt6-base-dev libx11-dev libspeechd-dev libxml2-dev \
            qt6-l10n-tools qt6-translations-l10n speech-dispatcher espeak-ng
TEST_PACKAGES := libgtest-dev libgmock-dev libxtst-dev \
            libbenchmark-dev python3 python3-dbf clang-14 libclang-rt-14-dev clang-format \
            desktop-file-utils librsvg2-bin xvfb xdotool scdoc groff-base \
            openbox x11-xkb-utils x11-utils imagemagick \
            at-spi2-core python3-pyatspi dbus-daemon qt6ct \
            gdal-bin shapelib python3-dbfread pgdbf
PACKAGES := $(RUN_PACKAGES) $(TEST_PACKAGES)
# What making and checking the Debian package needs besides (make deb, the
# package test of make test): kept apart so that `make run` waits for none of it.
PACKAGE_TOOLS := dpkg-dev binutils lintian appstream man-db libglib2.0-bin

SUDO := $(shell [ "$$(id -u)" = 0 ] || echo sudo)

.PHONY: deps deps-run deps-package install-packages build translations test run bench test-sanitize fuzz fuzz-smoke install-user deb test-package clean

deps:
	@$(MAKE) --no-print-directory install-packages LIST="$(PACKAGES)"

deps-run:
	@$(MAKE) --no-print-directory install-packages LIST="$(RUN_PACKAGES)"

deps-package: deps
	@$(MAKE) --no-print-directory install-packages LIST="$(PACKAGE_TOOLS)"

install-packages:
	@missing=""; \
	for p in $(LIST); do \
	  dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q "install ok installed" || missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ]; then \
	  echo "Installing:$$missing"; \
	  $(SUDO) env DEBIAN_FRONTEND=noninteractive apt-get update -q && \
	  $(SUDO) env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends $$missing; \
	fi

# Configuring every time is cheap and picks up files that appeared since.
build:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVERBILO_PROGRAM_ONLY=OFF > /dev/null
	cmake --build $(BUILD) -j $(JOBS)

# The translation files (translations/*.ts) take in the interface texts the
# sources have gained, marked unfinished for a translator; the test
# translations_complete fails until each is translated.
translations: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVERBILO_PROGRAM_ONLY=OFF > /dev/null
	cmake --build $(BUILD) --target update_translations

test: deps-package build
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

# Only the program and verbilo-db (linked as run/verbilo-db), from the
# packages of RUN_PACKAGES, the program configured alone; the tests are built
# by `make test`. The program is started through the link run/verbilo, so
# that its settings file is run/verbilo.ini, which `make clean` keeps with
# the table copy.
run: deps-run
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVERBILO_PROGRAM_ONLY=ON > /dev/null
	cmake --build $(BUILD) -j $(JOBS) --target verbilo verbilo-db
	@./resources/first-run.sh $(BUILD)
	./run/verbilo

bench: deps build
	cmake --build $(BUILD) -j $(JOBS) --target benchmarks
	@./bench/run.sh $(BUILD)

test-sanitize: deps
	cmake -S . -B $(SAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DVERBILO_SANITIZE=ON
	cmake --build $(SAN_BUILD) -j $(JOBS)
	cd $(SAN_BUILD) && QT_QPA_PLATFORM=offscreen \
	  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
	  LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan.supp \
	  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  ctest --output-on-failure -j $(JOBS)

fuzz: deps
	cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVERBILO_FUZZ=ON \
	  -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzzers

fuzz-smoke: fuzz
	@./fuzz/run.sh $(FUZZ_BUILD) 60

install-user: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVERBILO_PROGRAM_ONLY=OFF > /dev/null
	cmake --build $(BUILD) -j $(JOBS) --target verbilo_installed
	cmake --install $(BUILD) --prefix $(HOME)/.local

# The Debian package verbilo_<version>_<arch>.deb, built in its own folder
# with Debian's hardening flags and only the installed targets, then copied
# here for `sudo apt-get install ./verbilo_*.deb`.
DEB_ENV := DEB_BUILD_MAINT_OPTIONS=hardening=+all
deb: deps-package
	cmake -S . -B $(DEB_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DCMAKE_CXX_FLAGS="$$($(DEB_ENV) dpkg-buildflags --get CPPFLAGS) $$($(DEB_ENV) dpkg-buildflags --get CXXFLAGS)" \
	  -DCMAKE_EXE_LINKER_FLAGS="$$($(DEB_ENV) dpkg-buildflags --get LDFLAGS)" > /dev/null
	cmake --build $(DEB_BUILD) -j $(JOBS) --target verbilo_installed
	rm -rf $(DEB_BUILD)/package
	cd $(DEB_BUILD) && cpack -G DEB -B package > /dev/null
	rm -f verbilo_*.deb
	cp $(DEB_BUILD)/package/verbilo_*.deb .
	@ls verbilo_*.deb

# Builds the package and checks it as Debian would (contents, lintian,
# AppStream, stripped programs); .ci/run calls it after the tests.
test-package: deb
	./packaging/check-package.sh verbilo_*.deb

clean:
	rm -rf $(BUILD) $(SAN_BUILD) $(FUZZ_BUILD) $(DEB_BUILD) verbilo_*.deb
