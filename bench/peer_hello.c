// SPDX-License-Identifier: GPL-3.0-or-later
// The floor of a whole-process start: a static C program that prints one line.
#include <stdio.h>

int main(void) {
  puts("hello 1.0");
  return 0;
}
