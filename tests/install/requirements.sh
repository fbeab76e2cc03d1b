#!/usr/bin/env bash
# On a machine without a JDK, a test that compares with javap fails under CI and
# is skipped elsewhere: requirements.sh TEST_BINARY GTEST_FILTER.
# The machine's JDKs are hidden under an empty folder in a mount namespace of its own.
set -euo pipefail
binary=$1 filter=$2
fail() { echo "FAIL: $*" >&2; exit 1; }
if ! unshare -m true 2>/dev/null; then
    # Only root makes a mount namespace; CI runs as root.
    [ "${CI:-}" = true ] && fail "cannot hide the JDK (unshare -m needs root)"
    echo "SKIP: unshare -m needs root"
    exit 77
fi

without_jdk() {
    unshare -m bash -c 'mount -t tmpfs none /usr/lib/jvm && exec env -u JAVA_HOME -u JAVAP \
        PATH=/usr/local/bin:/usr/bin:/bin "$@"' without-jdk "$@"
}
status=0
out=$(without_jdk env CI=true "$binary" --gtest_filter="$filter" 2>&1) || status=$?
[ "$status" -ne 0 ] || fail "with CI=true and no JDK the tests passed: $out"
grep -q "\[  FAILED  \]" <<<"$out" || fail "no failure reported: $out"
grep -q "CI=true, so a test that needs it fails" <<<"$out" || fail "the failure does not say why: $out"

status=0
out=$(without_jdk env -u CI "$binary" --gtest_filter="$filter" 2>&1) || status=$?
[ "$status" -eq 0 ] || fail "without CI and no JDK the tests failed: $out"
grep -q "SKIPPED" <<<"$out" || fail "without CI and no JDK the tests were not skipped: $out"
grep -q "scripts/deps.sh test installs" <<<"$out" || fail "the skip does not say how to get the JDK: $out"
echo "PASS: requirements"
