#!/usr/bin/env bash
# Fails when a source file of the engine, the desktop program (its Qt windows included),
# the command line or the shared code uses a POSIX-only header or call outside the
# platform files (*_posix.cpp, with a *_windows.cpp beside it where the Windows build has the
# feature; the PDF plug-in's loader has none, the Windows build has no Qt), so that
# everything builds for Windows. System-specific code goes into such a pair, selected in
# CMake.
#
# Usage: scripts/check-portable.sh [SOURCE_ROOT]   (CTest PortableSources)
set -uo pipefail
root="${1:-$(dirname "$0")/..}"
cd "$root" || exit 2

headers='unistd|fcntl|dlfcn|dirent|pwd|grp|termios|poll|spawn|syslog|sys/[a-z_]+|netinet/[a-z_]+|arpa/inet'
calls='fork|vfork|execl|execlp|execv|execve|execvp|waitpid|setenv|unsetenv|getuid|geteuid|getgid|isatty|fileno|'
calls+='realpath|mkstemp|mkdtemp|fsync|fdatasync|flock|lockf|dlopen|dlsym|dlclose|popen|pclose|pipe|symlink|'
calls+='readlink|lstat|fchmod|fchown|chown|getpid|getppid|kill|sigaction|localtime_r|gmtime_r|strerror_r|'
calls+='usleep|nanosleep|mmap|munmap|ftruncate|sysconf'

hits=$( { grep -rnE --include='*.h' --include='*.cpp' \
            "^[[:space:]]*#[[:space:]]*include[[:space:]]*<($headers)\.h>" engine app cli common
          # A call: the name not after a member access or a qualifier other than the global
          # one, in the code of the line (a // comment cut off first).
          grep -rnE --include='*.h' --include='*.cpp' "($calls)[[:space:]]*\(" engine app cli common |
            awk -v pattern="(^|[^A-Za-z0-9_.>:])(::)?($calls)[[:space:]]*[(]" '{
              split($0, parts, ":"); code = substr($0, length(parts[1]) + length(parts[2]) + 3)
              sub(/\/\/.*/, "", code)
              if (code ~ pattern) print }' ; } |
        grep -vE '^[^:]*_posix\.cpp:' | sort -u)
# Linux-only paths in string literals.
paths=$(grep -rnE --include='*.h' --include='*.cpp' '"/(proc|dev|sys)/' engine app cli common | grep -vE '^[^:]*_posix\.cpp:')
[ -n "$paths" ] && hits=$(printf '%s\n%s' "$hits" "$paths" | sed '/^$/d')

if [ -n "$hits" ]; then
  echo "POSIX-only headers or calls outside the platform files (*_posix.cpp):"
  echo "$hits" | sed 's/^/  /'
  exit 1
fi
echo "portable sources: no POSIX-only header or call outside the platform files"
