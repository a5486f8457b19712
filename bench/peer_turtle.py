# SPDX-License-Identifier: GPL-3.0-or-later
# Python turtle's drawing alone of the 100 circles that the benchmark program
# draws (width 3, concentric, radius 2 growing by 3 up to 299), with the
# screen's animation off (tracer(0)) and 360 steps a circle as there: prints
# the seconds from the first move to the last update.
import time
import turtle

screen = turtle.Screen()
screen.setup(851, 601)
screen.tracer(0)
pen = turtle.Turtle()
pen.hideturtle()
pen.width(3)
start = time.perf_counter()
for radius in range(2, 302, 3):
    pen.penup()
    pen.goto(0, -radius)
    pen.setheading(0)
    pen.pendown()
    pen.circle(radius, steps=360)
screen.update()
print(f"{time.perf_counter() - start:.6f}")
