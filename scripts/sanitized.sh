# Shared by scripts/asan and scripts/tsan (sourced, from the repository's top folder): a build
# folder configured with sanitizers, and a folder every sanitized process writes its reports to,
# which must stay empty.

# configure_sanitized DIR KIND [cmake arguments...]: configures DIR once with ZT_SANITIZE=KIND.
configure_sanitized() {
  local build=$1 kind=$2
  shift 2
  [ -f "$build/build.ninja" ] && return 0
  # -O1 -g1: the speed sanitizers are usually run at, and line tables enough for their stacks,
  # at about half the build time of -O2 -g. No NDEBUG: assertions count here.
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -g1" "-DZT_SANITIZE=$kind" -DZT_BUILD_BENCH=OFF "$@"
}

# empty_reports DIR: makes DIR/reports empty and sets `reports` to its absolute path.
empty_reports() {
  reports="$PWD/$1/reports"
  rm -rf "$reports"
  mkdir -p "$reports"
}

# fail_on_reports: shows every report in $reports; fails if there is one.
fail_on_reports() {
  compgen -G "$reports/*" >/dev/null || return 0
  local report
  for report in "$reports"/*; do
    echo "== $report"
    head -n 80 "$report"
  done
  echo "!! sanitizer reports in $reports" >&2
  return 1
}
