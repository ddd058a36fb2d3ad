// Token forms, the script tokenizer and option names.
#include <platform/rhino.h>

#include <gtest/gtest.h>

namespace {

TEST(Tokens, NumberForms) {
  struct Row {
    const wchar_t* token;
    bool ok;
    double value;
  };
  // A point needs a digit on at least one side, so "+.5" and "3." pass and "." fails. The whole
  // token must be a number, so "1.2.3" is refused rather than read as 1.2. "1e999" has the right
  // form but is too large for a double.
  const Row l_rows[] = {
      {L"1", true, 1},      {L"-2.5", true, -2.5}, {L"+.5", true, 0.5}, {L"3.", true, 3},
      {L"1e3", true, 1000}, {L"2E-2", true, 0.02}, {L".", false, 0},    {L"1e", false, 0},
      {L"1,2", false, 0},   {L"abc", false, 0},    {L"", false, 0},     {L"1.2.3", false, 0},
      {L"--1", false, 0},   {L"1e999", false, 0},
  };
  for (auto const& l_row : l_rows) {
    SCOPED_TRACE(pf::wideToUtf8(l_row.token));
    // No row expects -7, so a parser that reports success without storing a value is caught.
    double l_value = -7;
    EXPECT_EQ(pf::parseNumber(l_row.token, l_value), l_row.ok);
    if (l_row.ok) {
      // Compared exactly, without a tolerance: the token has to give the same double as the
      // literal in the row.
      EXPECT_EQ(l_value, l_row.value);
    }
  }
}

TEST(Tokens, PointForms) {
  struct Row {
    const wchar_t* token;
    bool ok;
    ON_3dPoint point;
  };
  // Two coordinates put the point at z 0, and fewer than two or more than three are refused. Each
  // part follows the number forms, so "2e1" is 20. An empty part or a blank after a comma fails
  // the whole token.
  const Row l_rows[] = {
      {L"1,2", true, ON_3dPoint(1, 2, 0)},
      {L"1,2,3", true, ON_3dPoint(1, 2, 3)},
      {L"-1.5,2e1,.5", true, ON_3dPoint(-1.5, 20, 0.5)},
      {L"1", false, ON_3dPoint()},
      {L"1,2,3,4", false, ON_3dPoint()},
      {L"1,,2", false, ON_3dPoint()},
      {L"1, 2", false, ON_3dPoint()},
      {L"a,b", false, ON_3dPoint()},
  };
  for (auto const& l_row : l_rows) {
    SCOPED_TRACE(pf::wideToUtf8(l_row.token));
    ON_3dPoint l_point;
    EXPECT_EQ(pf::parsePoint(l_row.token, l_point), l_row.ok);
    // The point is looked at only after success; for a refused token nothing is required of it.
    if (l_row.ok) {
      EXPECT_EQ(l_point.x, l_row.point.x);
      EXPECT_EQ(l_point.y, l_row.point.y);
      EXPECT_EQ(l_point.z, l_row.point.z);
    }
  }
}

TEST(Tokens, CommandNames) {
  struct Row {
    const wchar_t* token;
    bool ok;
    const wchar_t* name;
    bool dash;
    bool bang;
  };
  // The dash and the underscore may come in either order but the dash only once, and the bang
  // stands in front of both. "!-_Insert" thus gives the name Insert with both flags set. The name
  // itself may not start with a digit, hold a dash or be quoted.
  const Row l_rows[] = {
      {L"Tube", true, L"Tube", false, false},
      {L"-_Tube", true, L"Tube", true, false},
      {L"_-Tube", true, L"Tube", true, false},
      {L"!-_Insert", true, L"Insert", true, true},
      {L"!_TW_Name", true, L"TW_Name", false, true},
      {L"_Enter", true, L"Enter", false, false},
      {L"--Tube", false, L"", false, false},
      {L"-", false, L"", false, false},
      {L"1,2", false, L"", false, false},
      {L"\"Tube\"", false, L"", false, false},
      {L"Tu-be", false, L"", false, false},
      {L"9Tube", false, L"", false, false},
  };
  for (auto const& l_row : l_rows) {
    SCOPED_TRACE(pf::wideToUtf8(l_row.token));
    auto l_name = pf::parseCommandName(l_row.token);
    // An assertion and not an expectation, because the lines below read the optional and must not
    // do so when it is empty.
    ASSERT_EQ(l_name.has_value(), l_row.ok);
    if (!l_row.ok) continue;
    EXPECT_EQ(l_name->name, l_row.name);
    EXPECT_EQ(l_name->dash, l_row.dash);
    EXPECT_EQ(l_name->bang, l_row.bang);
  }
}

TEST(Tokens, OptionsEnterCancelAndEvents) {
  // The underscore is dropped from the name and from the value, so callers compare plain words.
  auto l_option = pf::parseOption(L"_Diameter=_Yes");
  ASSERT_TRUE(l_option);
  EXPECT_EQ(l_option->name, L"Diameter");
  EXPECT_EQ(l_option->value, L"Yes");
  EXPECT_TRUE(l_option->hasValue);
  // The quotes only hold the value together and are removed from it, while the blank inside stays.
  l_option = pf::parseOption(L"File=\"a b.3dm\"");
  ASSERT_TRUE(l_option);
  EXPECT_EQ(l_option->value, L"a b.3dm");
  // With an equals sign, both sides must have text.
  EXPECT_FALSE(pf::parseOption(L"Name="));
  EXPECT_FALSE(pf::parseOption(L"=x"));

  EXPECT_TRUE(pf::isEnter(L"_Enter"));
  EXPECT_TRUE(pf::isEnter(L"enter"));
  // A dash makes the token something other than Enter, though an underscore or another case does
  // not.
  EXPECT_FALSE(pf::isEnter(L"-_Enter"));
  EXPECT_TRUE(pf::isCancel(L"!"));
  EXPECT_TRUE(pf::isCancel(L"<escape>"));
  // Only a bare bang cancels; with text behind it, it is the prefix of a command name.
  EXPECT_FALSE(pf::isCancel(L"!x"));
  // Quotes are removed and backslashes become slashes, but the folders are kept: the result is the
  // whole path.
  EXPECT_EQ(pf::fileNameOf(L"\"dir\\sub\\a.3dm\""), L"dir/sub/a.3dm");

  struct Row {
    const wchar_t* token;
    bool ok;
    pf::EventToken::Kind kind;
  };
  // A click without a point is a kind of its own, while a move must have one. Object numbers start
  // at 1, so "#0" is refused, and so is a braced id that is malformed. The kind given in refused
  // rows is a filler that is never compared.
  const Row l_rows[] = {
      {L"<move 1,2,3>", true, pf::EventToken::Kind::Move},
      {L"<click 1,2>", true, pf::EventToken::Kind::Click},
      {L"<click>", true, pf::EventToken::Kind::ClickHere},
      {L"<pick #3>", true, pf::EventToken::Kind::Pick},
      {L"<pick near 1,2,3>", true, pf::EventToken::Kind::Pick},
      {L"<pick {8D3A12F0-0000-4000-8000-000000000001}>", true, pf::EventToken::Kind::Pick},
      {L"<pick last>", true, pf::EventToken::Kind::Pick},
      {L"<escape>", true, pf::EventToken::Kind::Escape},
      {L"<other>", true, pf::EventToken::Kind::Other},
      {L"<move>", false, pf::EventToken::Kind::Other},
      {L"<pick #0>", false, pf::EventToken::Kind::Other},
      {L"<pick {nope}>", false, pf::EventToken::Kind::Other},
      {L"<jump 1,2>", false, pf::EventToken::Kind::Other},
  };
  for (auto const& l_row : l_rows) {
    SCOPED_TRACE(pf::wideToUtf8(l_row.token));
    auto l_event = pf::parseEvent(l_row.token);
    ASSERT_EQ(l_event.has_value(), l_row.ok);
    if (l_row.ok) {
      EXPECT_EQ(l_event->kind, l_row.kind);
    }
  }
  // Read without a check, since the same token was already asserted to parse in the loop above.
  auto l_near = pf::parseEvent(L"<pick near 1,2,3>");
  EXPECT_EQ(l_near->ref.kind, pf::PickRef::Kind::Near);
  EXPECT_EQ(l_near->ref.point.z, 3);
}

TEST(Tokens, OptionNames) {
  struct Row {
    const wchar_t* name;
    bool option;
    bool value;
  };
  // Values are looser than option names: they may be plain numbers and may hold slashes, points,
  // colons and dashes. Every option name in the table is also a valid value. The last two rows sit
  // on either side of the length limit: 63 characters pass, 64 do not.
  const Row l_rows[] = {
      {L"DN_50", true, true},
      {L"3Points", true, true},
      {L"3", false, true},
      {L"3_x", false, true},
      {L"NPS_1/2", false, true},
      {L"22.5", false, true},
      {L"CurvatureFactor:R15:P1", false, true},
      {L"ASME/Sch40", false, true},
      {L"Automatic:ASME/Sch40", false, true},
      {L"TabulatedCurvature:ASME-B16.9:LR:ASME/Sch40", false, true},
      {L"Bad Name", false, false},
      {L"_Lead", false, false},
      {L"-Lead", false, false},
      {L"a=b", false, false},
      {L"x!", false, false},
      {L"", false, false},
      {L"A23456789012345678901234567890123456789012345678901234567890123", true, true},
      {L"A234567890123456789012345678901234567890123456789012345678901234", false, false},
  };
  for (auto const& l_row : l_rows) {
    SCOPED_TRACE(pf::wideToUtf8(l_row.name));
    EXPECT_EQ(CRhinoGet::IsValidOptionName(l_row.name), l_row.option);
    EXPECT_EQ(CRhinoGet::IsValidOptionValueName(l_row.name), l_row.value);
  }
}

// Reads the text to its end and returns the items without the closing End item. A syntax error is
// not caught here, so it fails the calling test.
std::vector<pf::ScriptItem> scan(std::string const& p_text, pf::TokenStream::Kind p_kind) {
  pf::TokenStream l_stream("t.tws", p_text, p_kind);
  std::vector<pf::ScriptItem> l_items;
  for (auto l_item = l_stream.next(); l_item.kind != pf::ScriptItem::Kind::End;
       l_item = l_stream.next())
    l_items.push_back(l_item);
  return l_items;
}

TEST(Tokenizer, FileItems) {
  auto l_items =
      scan("# comment\n-_Tube 0,0,0\n  _Diameter \"a b\" <move 1, 2>\n@select #1 \n  # x\nEnd",
           pf::TokenStream::Kind::File);
  ASSERT_EQ(l_items.size(), 7u);
  EXPECT_EQ(l_items[0].text, L"-_Tube");
  EXPECT_EQ(l_items[0].where(), "t.tws:2");
  // The tokenizer keeps the quotes; removing them is left to whoever reads the token.
  EXPECT_EQ(l_items[3].text, L"\"a b\"");
  // Angle brackets hold a token together, so the blank after the comma does not split it.
  EXPECT_EQ(l_items[4].text, L"<move 1, 2>");
  EXPECT_EQ(l_items[4].line, 3);
  EXPECT_EQ(l_items[5].kind, pf::ScriptItem::Kind::Directive);
  // A directive is the rest of its line as one item, without the at sign and the trailing blank.
  EXPECT_EQ(l_items[5].text, L"select #1");
  EXPECT_EQ(l_items[6].text, L"End");
  // The last line has no newline and still yields its token.
  EXPECT_EQ(l_items[6].line, 6);
}

TEST(Tokenizer, AByteOrderMarkIsSkippedOnlyAtTheStartOfAFile) {
  auto l_items = scan("\xEF\xBB\xBF-PF_Mode\n\xEF\xBB\xBFx", pf::TokenStream::Kind::File);
  ASSERT_EQ(l_items.size(), 2u);
  EXPECT_EQ(l_items[0].text, L"-PF_Mode");
  EXPECT_EQ(l_items[0].where(), "t.tws:1");
  EXPECT_EQ(l_items[1].text, L"\uFEFFx");
  // The directive must still be recognised when the mark stands between the start of the file and
  // the at sign.
  auto l_marked = scan("\xEF\xBB\xBF@echo hi\n", pf::TokenStream::Kind::File);
  ASSERT_EQ(l_marked.size(), 1u);
  EXPECT_EQ(l_marked[0].kind, pf::ScriptItem::Kind::Directive);
}

TEST(Tokenizer, TextHasTokensOnly) {
  // In this kind the at sign and the hash have no special meaning, so the text splits at blanks
  // into "@select", "#1", "#" and "x". Read as a file it would be one directive.
  auto l_items = scan("@select #1 # x", pf::TokenStream::Kind::Closed);
  ASSERT_EQ(l_items.size(), 4u);
  EXPECT_EQ(l_items[0].kind, pf::ScriptItem::Kind::Token);
  EXPECT_EQ(l_items[0].text, L"@select");
}

TEST(Tokenizer, UnbalancedIsReportedWithPlace) {
  // A quote left open at the end of a line, a bracket left open after two empty lines, and a quote
  // left open where the text ends without a newline.
  for (const char* l_text : {"-_Open \"a b\n", "\n\n<move 1,2\n", "x \"y"}) {
    SCOPED_TRACE(l_text);
    pf::TokenStream l_stream("t.tws", l_text, pf::TokenStream::Kind::File);
    try {
      // The body is empty because only the exception matters; reaching the end means the open
      // token was accepted.
      for (auto l_item = l_stream.next(); l_item.kind != pf::ScriptItem::Kind::End;
           l_item = l_stream.next()) {
      }
      ADD_FAILURE() << "no error";
    } catch (pf::ScriptSyntaxError const& l_error) {
      // Searching backwards from position 0 can match only at the start, so this asks whether the
      // message begins with the stream's name.
      EXPECT_EQ(std::string(l_error.what()).rfind("t.tws:", 0), 0u) << l_error.what();
    }
  }
}

TEST(Session, QuotingAndAnswers) {
  EXPECT_EQ(pf::quoted(std::wstring(L"a\"b\\c\nd")), "\"a\\\"b\\\\c\\nd\"");
  // The text is short and readable, not the full expansion of the binary value.
  EXPECT_EQ(pf::numberText(0.1), "0.1");
  EXPECT_EQ(pf::numberText(1e21), "1e+21");
  // The first word becomes the kind and the rest become words, with their quotes kept. Quotes also
  // hold a word together in its middle, so 3="x y" is one word and the count is four.
  pf::Answer l_answer = pf::parseAnswer("dialog \"My caption\" set 3=\"x y\" ok", "a:1");
  EXPECT_EQ(l_answer.kind, "dialog");
  ASSERT_EQ(l_answer.words.size(), 4u);
  EXPECT_EQ(l_answer.words[0], L"\"My caption\"");
  EXPECT_EQ(l_answer.words[2], L"3=\"x y\"");
  EXPECT_THROW(pf::parseAnswer("  ", "a:2"), pf::ScriptSyntaxError);

  pf::Session l_session;
  l_session.pushAnswer(pf::parseAnswer("msgbox Yes", "a"));
  l_session.pushAnswer(pf::parseAnswer("file \"x\"", "b"));
  l_session.pushAnswer(pf::parseAnswer("msgbox No", "c"));
  // Asking for a kind that is not waiting gives nothing and leaves the queue as it was.
  EXPECT_FALSE(l_session.takeAnswer("folder"));
  // The condition passes over the older "msgbox Yes" and takes "c". The next call without a
  // condition then gets "a", the oldest of its kind, which leaves only the file answer.
  auto l_taken = l_session.takeAnswer(
      "msgbox", [](pf::Answer const& p_answer) { return p_answer.words[0] == L"No"; });
  ASSERT_TRUE(l_taken);
  EXPECT_EQ(l_taken->where, "c");
  EXPECT_EQ(l_session.takeAnswer("msgbox")->where, "a");
  EXPECT_EQ(l_session.answers().size(), 1u);
}

TEST(Session, QuotedTokensAreCutAfter80Characters) {
  EXPECT_EQ(pf::quotedToken(L"abc"), "'abc'");
  EXPECT_EQ(pf::quotedToken(std::wstring(80, L'x')), "'" + std::string(80, 'x') + "'");
  // The limit applies to the text without its quotes: 80 characters stay whole, while 81 are cut
  // to 80 and marked with three dots.
  EXPECT_EQ(pf::quotedToken(std::wstring(81, L'x')), "'" + std::string(80, 'x') + "...'");
  // Characters, not bytes: a cut never splits one.
  EXPECT_EQ(pf::quotedToken(std::wstring(90, L'\u00e9')),
            "'" + pf::wideToUtf8(std::wstring(80, L'\u00e9')) + "...'");
}

TEST(Session, AnswersThatDoNotFitTheirKindAreRefusedNamingThePlace) {
  struct Row {
    const char* line;
    const char* message;  // empty: accepted
  };
  // Dialog actions take their arguments from the words that follow: "set 3 ok" fails because 3 has
  // no equals sign and text. A leading number or caption is optional, and so is the final ok, but
  // nothing may come after it.
  const Row l_rows[] = {
      {"msgbox Yes", ""},
      {"msgbox NoToAll \"Caption\"", ""},
      {"msgbx Yes", "unknown answer kind 'msgbx'"},
      {"msgbox", "a msgbox answer is a button and an optional \"caption\""},
      {"msgbox Yes Caption", "a msgbox answer is a button and an optional \"caption\""},
      {"msgbox Yes \"a\" \"b\"", "a msgbox answer is a button and an optional \"caption\""},
      {"msgbox Maybe", "unknown msgbox button 'Maybe'"},
      {"dialog ok", ""},
      {"dialog 2000 check 2001 ok", ""},
      {"dialog \"Form\" set 3=\"x y\" tree 4 \"a/b\" select 5 2 click 6", ""},
      {"dialog 7 frob 3 ok", "unknown dialog action 'frob'"},
      {"dialog 7 check", "the dialog action 'check' needs a control"},
      {"dialog 7 tree 4", "the dialog action 'tree' needs a control and a value"},
      {"dialog 7 set 3 ok", "the dialog action 'set' needs CONTROL=\"text\""},
      {"dialog 7 ok check 3", "words after the dialog's 'ok'"},
      {"file \"a b.3dm\"", ""},
      {"file cancel", ""},
      {"file", "a file answer is one path or cancel"},
      {"folder \"/a\" \"/b\"", "a folder answer is one path or cancel"},
      {"options page \"Units\" ok", ""},
      {"options Units", "an options answer starts with page \"title\""},
      {"layout detail 0,0 10,10", ""},
      {"layout 0,0", "a layout answer starts with detail"},
  };
  for (auto const& l_row : l_rows) {
    SCOPED_TRACE(l_row.line);
    try {
      pf::Answer l_answer = pf::parseAnswer(l_row.line, "a.txt:3");
      // Reached only when the line was accepted, so a row that expects a message fails here. A
      // refused line goes to the handler, where an empty expected message fails in the same way.
      EXPECT_STREQ(l_row.message, "") << "accepted";
    } catch (pf::ScriptSyntaxError const& l_error) {
      EXPECT_EQ(l_error.where(), "a.txt:3");
      EXPECT_EQ(l_error.message(), l_row.message);
    }
  }
}

TEST(Session, TranscriptIndentAndQuiet) {
  pf::Session l_session;
  l_session.record("item a");
  // Each level indents by two blanks, so level 2 puts four in front of the lines that follow.
  // Lines already recorded keep their indent.
  l_session.setLevel(2);
  l_session.record("begin X scripted");
  // Quiet drops ordinary records such as the prompt, but a note is written all the same.
  l_session.pushQuiet(true);
  l_session.record("prompt \"p\" 1");
  l_session.note("kept");
  l_session.popQuiet();
  EXPECT_EQ(l_session.transcript(), "item a\n    begin X scripted\n    note \"kept\"\n");
}

}  // namespace
