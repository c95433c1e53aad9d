/* Moves the X input focus between two small windows of its own every 40 ms (or every
 * milliseconds given as the first argument) until it is killed: beside a window under test it
 * does what other clients' windows opening and a window manager's focus policy do under a
 * parallel test run, but at a steady pace. The windows sit in the screen's bottom-right corner,
 * outside the window manager's care, so they neither cover nor move anything. */
#define _POSIX_C_SOURCE 200809L /* nanosleep */
#include <X11/Xlib.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

static volatile sig_atomic_t stopping = 0;

static void stop (int signalNumber)
{
    (void) signalNumber;
    stopping = 1;
}

static Window cornerWindow (Display* display, int fromRight)
{
    const int screen = DefaultScreen (display);
    XSetWindowAttributes attributes;
    attributes.override_redirect = True;
    const Window window = XCreateWindow (display, RootWindow (display, screen),
                                         DisplayWidth (display, screen) - 8 * fromRight, DisplayHeight (display, screen) - 4,
                                         4, 4, 0, CopyFromParent, InputOutput, CopyFromParent, CWOverrideRedirect, &attributes);
    XMapWindow (display, window);
    return window;
}

int main (int argc, char** argv)
{
    const long periodMs = argc > 1 ? atol (argv[1]) : 40;
    Display* display = XOpenDisplay (NULL);
    if (display == NULL || periodMs <= 0)
    {
        fprintf (stderr, "usage: focus-mover [period in ms], with DISPLAY set\n");
        return 1;
    }
    signal (SIGTERM, stop);
    signal (SIGINT, stop);
    const Window windows[2] = { cornerWindow (display, 1), cornerWindow (display, 2) };
    XSync (display, False);

    const struct timespec period = { periodMs / 1000, (periodMs % 1000) * 1000000L };
    unsigned long moves = 0;
    while (! stopping)
    {
        XSetInputFocus (display, windows[moves++ % 2], RevertToPointerRoot, CurrentTime);
        XSync (display, False);
        nanosleep (&period, NULL);
    }
    printf ("%lu focus moves\n", moves);
    XCloseDisplay (display);
    return 0;
}
