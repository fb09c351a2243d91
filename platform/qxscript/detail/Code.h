// Compiled scripts: register code for a small interpreter. Every routine has a frame of registers: R[0] is
// the Function's value, R[1..n] the parameters (a ByRef parameter holds a T_REF link), then a class's
// routine's Me, the local variables and the temporaries. Names are resolved when compiling: locals to
// registers, the variables of a routine's class to its object's fields, everything else to session-wide
// global slots; members of objects (o.name) by name when the code runs.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/qxscript/detail/Convert.h"
#include "platform/qxscript/detail/Value.h"

namespace qxscript {

enum Op : uint8_t {
  OP_MOVE,      // R[a] = R[b]
  OP_LOADK,     // R[a] = K[b]
  OP_LOADG,     // R[a] = G[b]
  OP_STOREG,    // G[a] = R[b]; x&1: Option Explicit check
  OP_GETREF,    // R[a] = *R[b].r
  OP_SETREF,    // *R[a].r = R[b]
  OP_MKREF,     // R[a] = link to the variable at location b
  OP_BINARY,    // first of the binary operators, in BinOp order: R[a] = B op C;
                // x&1: b is a constant, x&2: c is a constant, x&4 / x&8: b / c are literals of the source
  OP_NEG = OP_BINARY + static_cast<int>(B_COUNT),  // R[a] = -B (x&1: constant)
  OP_NOT,       // R[a] = Not B (x&1: constant)
  OP_JMP,       // pc = a
  OP_JMPF,      // if R[b] is not true: pc = a
  OP_JMPT,      // if R[b] is true: pc = a
  OP_LOOP,      // pc = a (backwards: counts steps)
  OP_LOOPT,     // if R[b] is true: pc = a (backwards)
  OP_LOOPF,     // if R[b] is not true: pc = a (backwards)
  OP_FORPREP,   // counter R[a], limit R[b], step R[b+1]; out of range: pc = c
  OP_FORLOOP,   // counter += step; in range: pc = c
  OP_FORPREPX,  // the same for a counter at location a; R[b+2] holds the start value
  OP_FORLOOPX,
  OP_FEPREP,    // For Each: R[a] the array, R[a+1] the position; empty: pc = c
  OP_FENEXT,    // next element into location b; none left: pc = c
  OP_CALL,      // global slot a with c arguments at R[b..]; result in R[b]; x&1: Option Explicit check
  OP_CALLB,     // built-in a with c arguments at R[b..]; result in R[b]
  OP_INDEX,     // R[a] = element of the array at location b, x indexes at R[c..]
  OP_INDEXV,    // R[a] = element of the array R[a], c indexes at R[b..]
  OP_SETINDEX,  // element of the array at location a, x indexes at R[b..] = R[c]
  OP_JNBYREF,   // pc = a unless parameter b of the routine just called is ByRef
  OP_DIMARR,    // location a = a fixed array with x upper bounds at R[b..] (x = 0: a dynamic array)
  OP_REDIM,     // ReDim location a with x&0x7F upper bounds at R[b..]; x&0x80: Preserve
  OP_ERASE,     // Erase location a
  OP_ONERROR,   // On Error: x = 1 Resume Next, 0 GoTo 0
  OP_FAIL,      // run-time error with the message K[a]
  OP_RET,       // return R[0]
  // Objects (pad: K index of the object's text for messages, 0xFFFF: none).
  OP_TAKE,      // R[a] = R[b], which a temporary hands over (it is left Empty, so that it holds no object)
  OP_LET,       // R[a] = R[b], an object's default value; x&1: R[b] is a temporary that lets go of the object
  OP_LOADGV,    // R[a] = G[b], an object's default value
  OP_GETREFV,   // R[a] = *R[b].r, an object's default value
  OP_LOAD,      // R[a] = the variable at location b; x&1: an object's default value
  OP_STORE,     // the variable at location a = R[b]
  OP_SETOBJ,    // Set: the variable at location a = R[b], which must be an object; x&1: R[b] is moved
  OP_OBJCHECK,  // R[a] must be an object (or Nothing)
  OP_IS,        // R[a] = R[b] Is R[c]; x&1 / x&2: R[b] / R[c] are temporaries that let go of their objects
  OP_NEW,       // R[a] = a new object of the class at global slot b; its Class_Initialize's value goes to R[c]
  OP_MEMBER,    // R[b] = member a (Session::MemberId) of the object R[b], c arguments at R[b+1..]; x&1: its
                // class's own code (Private members too)
  OP_SETMEMBER, // member a of the object R[b], c arguments at R[b+1..] = R[b+c+1]; x&1: Set, x&2: own code
};

constexpr int BinCode(BinOp op) { return OP_BINARY + static_cast<int>(op); }

// Locations of variables for the operations that change them: kind in the top bits, index below.
enum LocKind : int32_t { LOC_LOCAL = 0, LOC_GLOBAL = 1, LOC_REF = 2, LOC_GLOBAL_CHECKED = 3, LOC_FIELD = 4 };
constexpr int32_t kLocShift = 28;
constexpr int32_t kLocMask = (1 << kLocShift) - 1;
inline int32_t MakeLoc(LocKind kind, int32_t index) { return (kind << kLocShift) | index; }
// A field of the object in a routine's Me register (below 4096), its index below 65536.
inline int32_t FieldLoc(int32_t meReg, int32_t field) { return MakeLoc(LOC_FIELD, (meReg << 16) | field); }

struct Instr {
  uint8_t op;
  uint8_t x;
  uint16_t pad;
  int32_t a;
  int32_t b;
  int32_t c;
};
static_assert(sizeof(Instr) == 16, "compact instructions");

struct Function {
  std::string name;  // as declared; empty for a script's top-level code
  int load = -1;     // the session's load that added it (Session::loads)
  bool isSub = false;
  bool isPrivate = false;  // a class's routine that only the class's own code calls
  int nparams = 0;
  int meReg = 0;           // a class's routine: the register of Me
  std::vector<uint8_t> byRef;  // per parameter (a class's routine: and Me's, ByVal)
  int nregs = 1;
  std::vector<Instr> code;
  std::vector<Value> consts;
  // Source positions: each entry holds from its instruction on, up to the next entry.
  struct Pos {
    uint32_t at;
    int32_t line;
    int32_t col;
  };
  std::vector<Pos> positions;
  std::vector<uint32_t> stmtStarts;  // first instruction of every statement, ascending

  // The statement position of an instruction.
  void PositionOf(size_t at, int& line, int& col) const {
    auto it = std::upper_bound(positions.begin(), positions.end(), at,
                               [](size_t a, const Pos& p) { return a < p.at; });
    if (it == positions.begin()) {
      line = col = 0;
      return;
    }
    --it;
    line = it->line;
    col = it->col;
  }
};

struct ClassDef;

// A session-wide name: a variable, a constant, a routine or a class.
struct Global {
  Value value;
  Function* fn = nullptr;
  ClassDef* cls = nullptr;
  std::string name;  // as first written
  bool declared = false;
  bool isConst = false;
};

}  // namespace qxscript
