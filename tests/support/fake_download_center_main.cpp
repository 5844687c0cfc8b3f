// Serves a fake download centre with two draws on 127.0.0.1 until stopped, so the program
// can be tried without the maker's server: set the registry value "ServerSite" to the
// address printed.
#include <cstdio>
#include <cstdlib>
#include <pthread.h>
#include <signal.h>

#include "support/fake_download_center.h"

int main(int argc, char** argv) {
    const int port = argc > 1 ? std::atoi(argv[1]) : 0;
    CFakeDownloadCenter center;

    CFakeDraw lf15;
    lf15.id = 101;
    lf15.id715 = 9015;
    lf15.type = "LF15";
    lf15.name = "LotoFoot 15 du week-end";
    lf15.timestamp = 1;
    const char* clubs[] = {"Lens", "Metz", "Nîmes", "Brest", "Lyon", "Nice", "Lille", "Reims", "Nantes", "Lorient",
                           "Angers", "Troyes", "Monaco", "Toulouse", "Le Havre", "Auxerre", "Rennes", "Montpellier",
                           "Strasbourg", "Clermont", "Bordeaux", "Caen", "Guingamp", "Saint-Étienne", "Sochaux",
                           "Bastia", "Ajaccio", "Valenciennes", "Dijon", "Amiens"};
    for (int i = 0; i < 15; ++i) lf15.teams.emplace_back(clubs[2 * i], clubs[2 * i + 1]);
    for (int i = 0; i < 15; ++i) lf15.repartition += "45.5;30.2;24.3-";
    center.AddDraw(lf15);

    CFakeDraw lf7 = lf15;
    lf7.id = 102;
    lf7.id715 = 9007;
    lf7.type = "LF7";
    lf7.name = "LotoFoot 7 de mercredi";
    lf7.teams.resize(7);
    lf7.repartition.clear();
    for (int i = 0; i < 7; ++i) lf7.repartition += "50;30;20-";
    center.AddDraw(lf7);

    // The server's threads inherit the mask, so only sigwait below sees the signals.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    if (!center.Start(port)) {
        std::fprintf(stderr, "Cannot listen on 127.0.0.1:%d\n", port);
        return 1;
    }
    std::printf("%s\n", center.Site().c_str());
    std::fflush(stdout);
    int received = 0;
    sigwait(&signals, &received);
    return 0;
}
