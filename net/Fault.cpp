#include "Fault.h"

namespace net {

std::optional<Fault> faultFromWire(quint8 value) {
    // Every fault is listed: a new one left out fails the build (-Wswitch, warnings as errors).
    const auto fault = static_cast<Fault>(value);
    switch (fault) {
    case Fault::None:
        return std::nullopt;
    case Fault::WrongCode:
    case Fault::Busy:
    case Fault::TooManyAttempts:
    case Fault::OtherVersion:
    case Fault::NotOurGame:
    case Fault::HostUnproven:
    case Fault::HandshakeTimeout:
    case Fault::Closed:
    case Fault::HostNotFound:
    case Fault::ConnectionRefused:
    case Fault::NoAnswer:
    case Fault::PortInUse:
    case Fault::NetworkError:
    case Fault::Oversized:
    case Fault::Altered:
    case Fault::Replayed:
    case Fault::BadAck:
    case Fault::Malformed:
    case Fault::UnknownType:
    case Fault::Lost:
    case Fault::Flood:
    case Fault::Unacknowledged:
    case Fault::Left:
    case Fault::DiceOutOfOrder:
    case Fault::CommitmentReplayed:
    case Fault::RevealMismatch:
    case Fault::NoReveal:
    case Fault::ResumeUnproven:
    case Fault::GameClosed:
    case Fault::Abandoned:
    case Fault::OutOfTurn:
    case Fault::MoveAfterEnd:
    case Fault::CupShaking:
    case Fault::FourthThrow:
    case Fault::NothingToThrow:
    case Fault::OtherDice:
    case Fault::TickBeforeThrow:
    case Fault::ClosedCategory:
    case Fault::DieNotOnTable:
    case Fault::DiceLocked:
    case Fault::DigestMismatch:
    case Fault::QuestionOutOfPlace:
    case Fault::QuestionPending:
    case Fault::DigestMissing:
        return fault;
    }
    return std::nullopt;
}

} // namespace net
