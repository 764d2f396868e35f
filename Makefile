# make run: install, build, create an archive when there is none, start Tavendo4.
# make test: install, build, run every test headless.
# make bench: build and run the benchmarks; archive access and the article window at 10 000 and 1 000 000
#   articles, side by side (the archives are made once into $(BUILD)/bench-data and kept). All of them run;
#   then it fails when one missed a target it prints or did not finish.
# make format: apply the repository's .clang-format to every C++ source.
BUILD ?= build
PROGRAM := $(BUILD)/program
JOBS ?= $(shell nproc)

.PHONY: all deps configure build run test bench format clean

all: build

deps:
	@bash scripts/install-deps.sh

configure: deps
	@cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	@if [ ! -f "$(PROGRAM)/Data/dbTavendo4.db" ]; then "$(PROGRAM)/Tavendo4" --new-archive; fi
	@"$(PROGRAM)/Tavendo4"

test: build
	@cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

bench: build
	@cmake --build $(BUILD) --target benchmarks -j $(JOBS)
	@failed=""; \
	for b in $(BUILD)/bench-bin/*; do case "$$b" in *archiveaccess|*articlewindow) ;; *) \
	  [ -x "$$b" ] && { QT_QPA_PLATFORM=offscreen "$$b" || failed="$$failed $${b##*/}"; };; esac; done; \
	bash bench/run-sizes.sh $(BUILD) 10000 1000000 || failed="$$failed size benchmarks"; \
	if [ -n "$$failed" ]; then echo "make bench: targets missed or runs failed:$$failed"; exit 1; fi

format:
	@git ls-files '*.cpp' '*.h' | xargs clang-format -i

clean:
	rm -rf $(BUILD)
