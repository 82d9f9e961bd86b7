#pragma once

namespace brelin {

// The letter marks: â ê ô (circumflex), ă (breve), ơ ư (horn), đ (stroke).
enum class Mark { circumflex, breve, horn, stroke };

} // namespace brelin
