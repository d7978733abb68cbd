/*
 * Gives each fault its Russian sentence and turns a received number back into a fault. The switch
 * is the one list of known faults: faultFromWire accepts a number only if faultText has a sentence
 * for it, so a fault added to the enum without a case here has nothing to show and is refused when
 * it arrives from the other side.
 */
#include "Fault.h"

#include "Protocol.h"

namespace net {

// There is no default label, so compilers that warn about unhandled enumerators can point out a
// fault without a case. Values outside the enum reach the final return.
QString faultText(Fault fault) {
    switch (fault) {
    case Fault::None:
        return {};
    case Fault::WrongCode:
        return QStringLiteral("Неверный код приглашения");
    case Fault::Busy:
        return QStringLiteral("На том компьютере уже идёт игра по сети");
    // The minute is written into the text, while the length of the lock-out is given to Door's
    // constructor: changing one means changing the other.
    case Fault::TooManyAttempts:
        return QStringLiteral("Слишком много неудачных попыток: подождите минуту");
    case Fault::OtherVersion:
        return QStringLiteral("У соперника другая версия игры");
    // Also the result when a readable handshake message comes at the wrong step, so it does not
    // always mean a different program.
    case Fault::NotOurGame:
        return QStringLiteral("На другом конце соединения не игра «Зорвики»");
    // The guest's own finding: the host's proof in Welcome or ResumeWelcome did not match.
    case Fault::HostUnproven:
        return QStringLiteral("Соперник не знает кода приглашения");
    case Fault::HandshakeTimeout:
        return QStringLiteral("Подключение не завершилось вовремя");
    case Fault::Closed:
        return QStringLiteral("Соперник закрыл соединение");
    case Fault::HostNotFound:
        return QStringLiteral("Компьютер с таким именем не найден");
    case Fault::ConnectionRefused:
        return QStringLiteral("Компьютер не принимает подключений: игра на нём не ждёт соперника");
    case Fault::NoAnswer:
        return QStringLiteral("Компьютер не отвечает");
    case Fault::PortInUse:
        // The last port is the first plus the count less one: 10 ports from 5000 would read
        // 5000–5009. The first arg fills %1, the second %2.
        return QStringLiteral("Порты %1–%2 заняты другими программами")
            .arg(kDefaultPort)
            .arg(kDefaultPort + kPortsToTry - 1);
    case Fault::NetworkError:
        return QStringLiteral("Ошибка сети: компьютер соперника недоступен");
    case Fault::Oversized:
        return QStringLiteral("Соперник прислал слишком длинное сообщение");
    case Fault::Altered:
        return QStringLiteral("Соперник прислал искажённое сообщение");
    case Fault::Replayed:
        return QStringLiteral("Соперник повторил старое сообщение");
    case Fault::BadAck:
        return QStringLiteral("Соперник подтвердил сообщение, которого не получал");
    case Fault::Malformed:
        return QStringLiteral("Соперник прислал неполное или неверное сообщение");
    case Fault::UnknownType:
        return QStringLiteral("Соперник прислал сообщение неизвестного вида");
    case Fault::Lost:
        return QStringLiteral("Связь с соперником потеряна");
    case Fault::Flood:
        return QStringLiteral("Соперник присылает слишком много сообщений");
    case Fault::Unacknowledged:
        return QStringLiteral("Соперник не подтверждает наши сообщения");
    case Fault::Left:
        return QStringLiteral("Соперник вышел из игры");
    // Covers a second commitment, a reveal before the commitment and a second reveal.
    case Fault::DiceOutOfOrder:
        return QStringLiteral("Соперник нарушил порядок броска");
    // Our own commitment sent back to us counts as well.
    case Fault::CommitmentReplayed:
        return QStringLiteral("Соперник повторил старую часть броска");
    case Fault::RevealMismatch:
        return QStringLiteral("Соперник подменил свою часть броска");
    case Fault::NoReveal:
        return QStringLiteral("Соперник не открыл свою часть броска вовремя");
    case Fault::ResumeUnproven:
        return QStringLiteral("Подключившийся не доказал, что он тот же соперник");
    case Fault::GameClosed:
        return QStringLiteral("Соперник закрыл игру");
    case Fault::Abandoned:
        return QStringLiteral("Игра по сети закончена");
    case Fault::OutOfTurn:
        return QStringLiteral("Соперник сделал ход не в свою очередь");
    case Fault::MoveAfterEnd:
        return QStringLiteral("Соперник сделал ход после конца партии");
    case Fault::CupShaking:
        return QStringLiteral("Соперник сделал ход, пока трясся стакан");
    case Fault::FourthThrow:
        return QStringLiteral("Соперник бросил кости в четвёртый раз");
    case Fault::NothingToThrow:
        return QStringLiteral("Соперник бросил пустой стакан");
    case Fault::OtherDice:
        return QStringLiteral("Соперник бросил не те кости, что лежат в стакане");
    case Fault::TickBeforeThrow:
        return QStringLiteral("Соперник отметил категорию, не бросив кости");
    case Fault::ClosedCategory:
        return QStringLiteral("Соперник отметил уже закрытую категорию");
    case Fault::DieNotOnTable:
        return QStringLiteral("Соперник вернул кость, которой нет на столе");
    case Fault::DiceLocked:
        return QStringLiteral("Соперник вернул кость после последнего броска");
    case Fault::DigestMismatch:
        return QStringLiteral("Партия у соперника идёт иначе, чем здесь");
    case Fault::QuestionOutOfPlace:
        return QStringLiteral("Соперник ответил на вопрос, которого не было");
    case Fault::QuestionPending:
        return QStringLiteral("Соперник задал новый вопрос, не дождавшись ответа на прежний");
    case Fault::DigestMissing:
        return QStringLiteral("Соперник не прислал сверку партии после своего хода");
    }
    return {};
}

// Any quint8 may be cast, as that is the enum's underlying type; the text then decides. 27 gives
// NoReveal, while 31 matches no case, has an empty text and gives nullopt, as does 0.
std::optional<Fault> faultFromWire(quint8 value) {
    const auto fault = static_cast<Fault>(value);
    if (faultText(fault).isEmpty()) {
        return std::nullopt;
    }
    return fault;
}

} // namespace net
