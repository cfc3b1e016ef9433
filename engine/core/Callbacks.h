#pragma once

#include <string>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Delegate.h"

namespace engine {

class GameObject;

// The shared callback family, named by parameter list (V1/V2/V3 in the two-vector names number the
// arguments; `V3` alone is a 3-vector). Strings are passed by const reference: every target of a
// multicast call receives the same argument, so a copy per target would buy nothing.

using ED_Void = Delegate<void()>;
using ED_Void_I = Delegate<void(int)>;
using ED_Void_I_I = Delegate<void(int, int)>;
using ED_Void_B = Delegate<void(bool)>;
using ED_Void_F = Delegate<void(float)>;
using ED_Void_F_B = Delegate<void(float, bool)>;
using ED_Void_S = Delegate<void(const std::string&)>;

using ED_Bool = Delegate<bool()>;
using ED_Bool_I = Delegate<bool(int)>;

using ED_Void_Go = Delegate<void(GameObject*)>;
using ED_Void_Go_I = Delegate<void(GameObject*, int)>;
using ED_Void_Go_I_B = Delegate<void(GameObject*, int, bool)>;

using ED_Void_V1 = Delegate<void(glm::vec2)>;
using ED_Void_V1_V2 = Delegate<void(glm::vec2, glm::vec2)>;
using ED_Void_V1_V2_V3 = Delegate<void(glm::vec2, glm::vec2, glm::vec2)>;

using ED_Void_V3 = Delegate<void(glm::vec3)>;
using ED_Void_V3_I = Delegate<void(glm::vec3, int)>;
using ED_Void_V3_F = Delegate<void(glm::vec3, float)>;
using ED_Void_V3_B = Delegate<void(glm::vec3, bool)>;
using ED_Void_V3_S = Delegate<void(glm::vec3, const std::string&)>;

template <class T1>
using ED_1Param = Delegate<void(T1)>;
template <class T1, class T2>
using ED_2Param = Delegate<void(T1, T2)>;
template <class T1, class T2, class T3>
using ED_3Param = Delegate<void(T1, T2, T3)>;
template <class T1, class T2, class T3, class T4>
using ED_4Param = Delegate<void(T1, T2, T3, T4)>;

// The result type comes last, as in `ED_1Param_Return<int, bool>` (takes an int, returns a bool).
template <class R>
using ED_0Param_Return = Delegate<R()>;
template <class T1, class R>
using ED_1Param_Return = Delegate<R(T1)>;
template <class T1, class T2, class R>
using ED_2Param_Return = Delegate<R(T1, T2)>;
template <class T1, class T2, class T3, class R>
using ED_3Param_Return = Delegate<R(T1, T2, T3)>;
template <class T1, class T2, class T3, class T4, class R>
using ED_4Param_Return = Delegate<R(T1, T2, T3, T4)>;

}  // namespace engine
