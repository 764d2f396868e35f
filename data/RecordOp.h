// The four record operations and their results: the types that decide what a record operation does,
// whatever the language table calls it on screen.
#pragma once

enum class RecordOp { Nuovo, Modifica, Salva, Elimina };

// The result of a record operation: 1 done, 0 interrupted, -1 changed or gone, -2 not allowed.
enum RecordOpResult : int { roDone = 1, roInterrupted = 0, roChanged = -1, roNotAllowed = -2 };
