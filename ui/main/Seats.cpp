#include "Seats.h"

#include "ComputerSeat.h"
#include "NetworkSeat.h"

#include "ui_MainUnit.h"

std::vector<std::unique_ptr<Seat>> makeSeats(game::Game& game, Seat::Table& table, Ui::TForm1& ui) {
    constexpr int kComputersSide = 2;
    auto computer = std::make_unique<ComputerSeat>(game, table, kComputersSide);
    computer->offerLevels({ui.compnovice, ui.compamateur, ui.compmaster});
    auto network = std::make_unique<NetworkSeat>(game, table);
    QObject::connect(ui.netgame, &QAction::triggered, network.get(), &NetworkSeat::open);

    std::vector<std::unique_ptr<Seat>> seats;
    seats.push_back(std::move(computer));
    seats.push_back(std::move(network));
    return seats;
}
