// Script runner (see Runner.h).
