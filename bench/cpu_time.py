# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a command with its standard output in a file and prints the user and
# system seconds it took, to the microsecond, its peak memory in KiB, both
# from the kernel's account of the process (GNU time prints hundredths of a
# second only, some 4 % of a loop's run), and its wall seconds:
#
#   python3 bench/cpu_time.py OUT COMMAND [ARGS...]  ->  "USER SYS MAXRSS_KIB WALL"
import os
import subprocess
import sys
import time

with open(sys.argv[1], "wb") as out:
    start = time.monotonic()
    child = subprocess.Popen(sys.argv[2:], stdout=out)
    _, status, usage = os.wait4(child.pid, 0)
    wall = time.monotonic() - start
if status:
    sys.exit(f"{sys.argv[2]} failed: status {status}")
print(f"{usage.ru_utime:.6f} {usage.ru_stime:.6f} {usage.ru_maxrss} {wall:.6f}")
