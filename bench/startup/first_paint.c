// first_paint: starts a program on $DISPLAY and prints, in ms since its exec,
// when its first top-level window was created and mapped, when a window was
// first drawn into, and when last before QUIET ms without drawing; then ends
// the program and waits for it, so that the caller's wait4() sees its peak
// memory.
//   usage: first_paint [-q QUIET_MS] [-t LIMIT_MS] PROGRAM [ARG...]
//   prints: created MS mapped MS first MS last MS
// Drawing is seen through the X DAMAGE extension. Compare programs by the
// ratio of their medians over interleaved rounds, never by absolute times.
#define _POSIX_C_SOURCE 200809L
#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>

#include <poll.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

static double now_ms(void)
{
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// A program may destroy a watched window, or quit, before its events have
// been read: requests on such a window then fail, which is no reason to stop
// measuring (Xlib's default handler would end this program).
static int ignore_vanished_windows(Display* display, XErrorEvent* error)
{
    (void)display;
    (void)error;
    return 0;
}

static pid_t start(char** argv)
{
    pid_t pid = fork();
    if (pid == 0) {
        execvp(argv[0], argv);
        perror(argv[0]);
        _exit(127);
    }
    return pid;
}

int main(int argc, char** argv)
{
    int quiet = 300, limit = 20000, opt;
    while ((opt = getopt(argc, argv, "+q:t:")) != -1) {
        if (opt == 'q')
            quiet = atoi(optarg);
        else if (opt == 't')
            limit = atoi(optarg);
        else
            return 2;
    }
    if (optind >= argc) {
        fprintf(stderr, "usage: first_paint [-q QUIET_MS] [-t LIMIT_MS] PROGRAM [ARG...]\n");
        return 2;
    }
    Display* display = XOpenDisplay(NULL);
    int damage_event, damage_error;
    if (!display || !XDamageQueryExtension(display, &damage_event, &damage_error)) {
        fprintf(stderr, "first_paint: no X display with the DAMAGE extension\n");
        return 1;
    }
    XSetErrorHandler(ignore_vanished_windows);
    // Watch the root for new windows before the program can make one.
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    XSync(display, False);

    const double t0 = now_ms();
    pid_t pid = start(argv + optind);
    double created = -1, mapped = -1, first = -1, last = -1;
    int exited = 0;
    struct pollfd x = {ConnectionNumber(display), POLLIN, 0};
    for (;;) {
        const double t = now_ms() - t0;
        if (t > limit || (first >= 0 && t - last > quiet))
            break;
        // A program that quits after its first paint (the bare windows do)
        // has nothing more to draw once its events are read.
        if (!exited && waitpid(pid, NULL, WNOHANG) == pid)
            exited = 1;
        if (!XPending(display)) {
            if (exited) {
                XSync(display, False);
                if (!XPending(display))
                    break;
                continue;
            }
            poll(&x, 1, 10);
            continue;
        }
        XEvent event;
        XNextEvent(display, &event);
        // Toolkits make hidden helper windows too (Qt's client leader), so
        // every new top-level window is watched and the first drawn counts.
        if (event.type == CreateNotify) {
            if (created < 0)
                created = t;
            XDamageCreate(display, event.xcreatewindow.window, XDamageReportNonEmpty);
        } else if (event.type == MapNotify && mapped < 0) {
            mapped = t;
        } else if (event.type == damage_event + XDamageNotify) {
            const XDamageNotifyEvent* damage = (const XDamageNotifyEvent*)&event;
            XDamageSubtract(display, damage->damage, None, None);
            if (first < 0)
                first = t;
            last = t;
        }
    }
    if (!exited) {
        kill(pid, SIGTERM);
        waitpid(pid, NULL, 0);
    }
    printf("created %.1f mapped %.1f first %.1f last %.1f\n", created, mapped, first, last);
    XCloseDisplay(display);
    return first >= 0 ? 0 : 1;
}
