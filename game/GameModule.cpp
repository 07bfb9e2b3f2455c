// Anchor of the game's object library (keeps the target valid while the
// subsystem folders fill up).
namespace sl::game {
void linkGameModule() {}
}  // namespace sl::game
