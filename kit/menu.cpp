#include "kit/menu.h"

#include <algorithm>
#include <exception>

#include "kit/keys.h"
#include "kit/screen.h"
#include "runtime/heap.h"

namespace lb::kit {

namespace {

// Heap taken by the kit's menu records: the menu, its frame, and each item with its texts.
constexpr std::uint32_t kMenuRecordBytes = 64;
constexpr std::uint32_t kItemRecordBytes = 16;

bool Usable(const MenuHandle& m) {
  return m && !m->failed;
}

bool Take(Menu& m, std::uint32_t bytes, platform::FarPtr& at, std::uint32_t& held) {
  at = runtime::TryGetMem(bytes);
  if (at.IsNil()) {
    m.failed = true;
    return false;
  }
  held = bytes;
  return true;
}

void Give(platform::FarPtr& at, std::uint32_t& held) {
  if (!at.IsNil() && held != 0) runtime::FreeMem(at, held);
  at = {};
  held = 0;
}

std::uint8_t Upper(std::uint8_t c) {
  return c >= 'a' && c <= 'z' ? std::uint8_t(c - 32) : c;
}

std::uint8_t HotChar(const MenuItem& item) {
  if (item.hot_pos < 1 || item.hot_pos > int(item.text.size())) return 0;
  return std::uint8_t(item.text[std::size_t(item.hot_pos - 1)]);
}

int FirstEnabled(const Menu& m) {
  for (std::size_t i = 0; i < m.items.size(); ++i) {
    if (m.items[i].enabled) return int(i);
  }
  return -1;
}

int LastEnabled(const Menu& m) {
  for (std::size_t i = m.items.size(); i-- > 0;) {
    if (m.items[i].enabled) return int(i);
  }
  return -1;
}

bool HighlightUsable(const Menu& m) {
  return m.highlighted >= 0 && m.highlighted < int(m.items.size()) &&
         m.items[std::size_t(m.highlighted)].enabled;
}

// A disabled highlighted item gives the highlight to the first enabled one.
void FixHighlight(Menu& m) {
  if (!HighlightUsable(m)) {
    const int first = FirstEnabled(m);
    if (first >= 0) m.highlighted = first;
  }
}

// The next enabled item in direction step, wrapping round; the same item when none.
int Step(const Menu& m, int step) {
  const int n = int(m.items.size());
  if (n == 0) return m.highlighted;
  int i = m.highlighted;
  for (int tries = 0; tries < n; ++tries) {
    i = (i + step + n) % n;
    if (m.items[std::size_t(i)].enabled) return i;
  }
  return m.highlighted;
}

Rect LayerRect(const Menu& m) {
  Rect r = MenuFrameRect(m);
  if (m.shadow) {
    r.x2 += 2;
    r.y2 += 1;
  }
  return r;
}

void DrawItem(const Menu& m, std::size_t index) {
  const MenuItem& item = m.items[index];
  const Rect r = MenuFrameRect(m);
  const int row = r.y1 + item.row;
  if (row >= r.y2) return;
  const int width = r.Width() - 2;
  if (width <= 0) return;
  const bool lit = int(index) == m.highlighted && item.enabled;
  const Attr attr = !item.enabled ? m.colors[menu_color::Disabled]
                    : lit         ? m.colors[menu_color::Highlighted]
                                  : m.colors[menu_color::Item];
  // Items stand one blank off the frame, unless that would cut the longest of them.
  int margin = 1;
  for (const MenuItem& other : m.items) {
    if (int(other.text.size()) >= width) margin = 0;
  }
  std::string line = std::string(std::size_t(margin), ' ') + item.text;
  line.resize(std::size_t(width), ' ');
  for (int i = 0; i < width; ++i) {
    Attr a = attr;
    if (item.enabled && !lit && i == item.hot_pos - 1 + margin) a = m.colors[menu_color::HotLetter];
    const int col = r.x1 + 1 + i;
    if (col >= 1 && col <= ScreenColumns && row >= 1 && row <= ScreenRows) {
      PutCellAt(row, col, Cell{std::uint8_t(line[std::size_t(i)]), a});
    }
  }
}

void DrawShadow(const Menu& m) {
  const Rect r = MenuFrameRect(m);
  auto shade = [&m](int row, int col) {
    if (row < 1 || row > ScreenRows || col < 1 || col > ScreenColumns) return;
    Cell c = GetCellAt(row, col);
    c.attr = m.colors[menu_color::Shadow];
    PutCellAt(row, col, c);
  };
  for (int y = r.y1 + 1; y <= r.y2 + 1; ++y) {
    shade(y, r.x2 + 1);
    shade(y, r.x2 + 2);
  }
  for (int x = r.x1 + 2; x <= r.x2; ++x) shade(r.y2 + 1, x);
}

void DrawMenu(const Menu& m) {
  const Rect r = MenuFrameRect(m);
  FillRect(Rect{r.x1 + 1, r.y1 + 1, r.x2 - 1, r.y2 - 1}, Cell{' ', m.colors[menu_color::Item]});
  DrawFrame(r, m.glyphs, m.colors[menu_color::Frame], m.header, m.colors[menu_color::Header]);
  for (std::size_t i = 0; i < m.items.size(); ++i) DrawItem(m, i);
}

// The frame opens from its middle in growing steps.
void Explode(const Menu& m) {
  const Rect r = MenuFrameRect(m);
  const int steps = std::max(1, std::min(r.Width(), r.Height()) / 2);
  for (int k = 1; k < steps; ++k) {
    const int w = std::max(2, r.Width() * k / steps), h = std::max(2, r.Height() * k / steps);
    const int x1 = r.x1 + (r.Width() - w) / 2, y1 = r.y1 + (r.Height() - h) / 2;
    const Rect step{x1, y1, x1 + w - 1, y1 + h - 1};
    FillRect(Rect{step.x1 + 1, step.y1 + 1, step.x2 - 1, step.y2 - 1},
             Cell{' ', m.colors[menu_color::Item]});
    DrawFrame(step, m.glyphs, m.colors[menu_color::Frame], {}, m.colors[menu_color::Header]);
    PauseMs(m.explode_delay_ms);
  }
}

bool HasHelp(const Menu& m) {
  if (m.help_row < 1 || m.help_row > ScreenRows) return false;
  return std::any_of(m.items.begin(), m.items.end(),
                     [](const MenuItem& i) { return !i.help.empty(); });
}

// An item without help text leaves the help row alone.
void ShowHelp(const Menu& m) {
  if (!HasHelp(m) || !HighlightUsable(m)) return;
  const MenuItem& item = m.items[std::size_t(m.highlighted)];
  if (item.help.empty()) return;
  std::string line = item.help;
  line.resize(std::size_t(ScreenColumns), ' ');
  PutTextAt(line, m.help_row, 1, m.colors[menu_color::Help]);
}

void Choose(Menu& m, int index) {
  const int old = m.highlighted;
  m.highlighted = index;
  if (!m.open) return;
  if (old >= 0 && old < int(m.items.size())) DrawItem(m, std::size_t(old));
  DrawItem(m, std::size_t(index));
}

MenuKey HighlightedKey(const Menu& m) {
  if (m.highlighted < 0 || m.highlighted >= int(m.items.size())) return 0;
  return m.items[std::size_t(m.highlighted)].key;
}

}  // namespace

Rect MenuFrameRect(const Menu& m) {
  int width = m.fixed_width, height = m.fixed_height;
  if (width <= 0) {
    std::size_t longest = 0;
    for (const auto& i : m.items) longest = std::max(longest, i.text.size());
    width = int(longest) + 4;
    width = std::max(width, int(m.header.size()) + 2);
  }
  if (height <= 0) {
    int last = 0;
    for (const auto& i : m.items) last = std::max(last, i.row);
    height = last + 2;
  }
  return Rect{m.col, m.row, m.col + width - 1, m.row + height - 1};
}

void BeginMenuTree(MenuHandle& m, std::string_view extra_select_chars) {
  DisposeMenu(m);
  m = std::make_unique<Menu>();
  m->run = RunNumber();
  m->extra_select = std::string(extra_select_chars);
  Take(*m, kMenuRecordBytes, m->record, m->record_bytes);
}

void AddSubmenuFrame(MenuHandle& m, int col, int row, int help_row, Orientation o,
                     const FrameGlyphSet& glyphs, const MenuColorSet& colors,
                     std::string_view header) {
  if (!Usable(m) || m->has_frame) return;
  m->has_frame = true;
  m->level_open = true;
  m->col = col;
  m->row = row;
  m->help_row = help_row;
  m->orientation = o;
  m->glyphs = glyphs;
  m->colors = colors;
  m->header = std::string(header);
}

void SetSubmenuEffects(MenuHandle& m, bool explode, bool shadow, bool sound) {
  if (!Usable(m) || !m->level_open) return;
  m->explode = explode;
  m->shadow = shadow;
  m->sound = sound;
}

void FixSubmenuWidth(MenuHandle& m, int columns) {
  if (Usable(m) && m->level_open) m->fixed_width = columns;
}

void FixSubmenuHeight(MenuHandle& m, int rows) {
  if (Usable(m) && m->level_open) m->fixed_height = rows;
}

void AddKeyedMenuItem(MenuHandle& m, std::string_view text, int row, int hot_pos, MenuKey key,
                      std::string_view help) {
  if (!Usable(m) || !m->level_open) return;
  MenuItem item;
  item.text = std::string(text);
  item.row = row;
  item.hot_pos = hot_pos;
  item.key = key;
  item.help = std::string(help);
  const auto bytes = kItemRecordBytes + std::uint32_t(text.size() + help.size());
  if (!Take(*m, bytes, item.memory, item.memory_bytes)) return;
  m->items.push_back(std::move(item));
}

void CloseSubmenuLevel(MenuHandle& m) {
  if (Usable(m)) m->level_open = false;
}

void HighlightFirstItems(MenuHandle& m) {
  if (!Usable(m)) return;
  m->highlighted = 0;
  FixHighlight(*m);
}

void SetMenuExplodeStepDelay(MenuHandle& m, unsigned ms) {
  if (Usable(m)) m->explode_delay_ms = ms;
}

void DisableItemByKey(MenuHandle& m, MenuKey key) {
  if (!Usable(m)) return;
  for (std::size_t i = 0; i < m->items.size(); ++i) {
    if (m->items[i].key != key || !m->items[i].enabled) continue;
    m->items[i].enabled = false;
    if (m->open) DrawItem(*m, i);
  }
  if (!HighlightUsable(*m)) {
    const int first = FirstEnabled(*m);
    if (first >= 0) Choose(*m, first);
  }
}

void ReopenMenuFrames(MenuHandle& m) {
  if (!Usable(m) || !m->has_frame) return;
  Menu& menu = *m;
  FixHighlight(menu);
  if (!menu.open) {
    menu.frame_layer.rect = LayerRect(menu);
    if (!PushLayer(menu.frame_layer)) {
      menu.failed = true;
      return;
    }
    if (HasHelp(menu)) {
      menu.help_layer.rect = Rect{1, menu.help_row, ScreenColumns, menu.help_row};
      if (!PushLayer(menu.help_layer)) {
        RemoveLayer(menu.frame_layer);
        menu.failed = true;
        return;
      }
    }
    if (menu.explode) Explode(menu);
    menu.open = true;
  }
  DrawMenu(menu);
  if (menu.shadow) DrawShadow(menu);
  ShowHelp(menu);
}

MenuKey RunMenu(MenuHandle& m, std::uint8_t& last_key) {
  if (Usable(m) && !m->open) ReopenMenuFrames(m);
  if (!Usable(m) || !m->open) {
    MenuLastCommand = cmd::MenuEscaped;
    last_key = keys::EscChar;
    return m ? HighlightedKey(*m) : 0;
  }
  Menu& menu = *m;
  FixHighlight(menu);
  // A halt out of the key reader takes the menu off the screen, so the windows the exit
  // handler closes put back the screen as it was.
  struct CloseOnHalt {
    MenuHandle& m;
    int pending = std::uncaught_exceptions();
    ~CloseOnHalt() {
      if (std::uncaught_exceptions() > pending) CloseMenuFrames(m, false);
    }
  } close_on_halt{m};
  while (true) {
    ShowHelp(menu);
    KeyWord key = 0;
    const Command c = ReadCommand(KeyUnit::Menu, MenuKeyReader, key);
    const bool any = FirstEnabled(menu) >= 0;
    switch (c) {
      case cmd::Up:
        if (any) Choose(menu, Step(menu, -1));
        continue;
      case cmd::Down:
        if (any) Choose(menu, Step(menu, +1));
        continue;
      case cmd::First:
        if (any) Choose(menu, FirstEnabled(menu));
        continue;
      case cmd::Last:
        if (any) Choose(menu, LastEnabled(menu));
        continue;
      case cmd::MenuChosen:
        if (!HighlightUsable(menu)) continue;
        MenuLastCommand = cmd::MenuChosen;
        last_key = keys::CharOf(key);
        return HighlightedKey(menu);
      case cmd::MenuEscaped:
        MenuLastCommand = cmd::MenuEscaped;
        last_key = keys::EscChar;
        return HighlightedKey(menu);
      case cmd::None:
        break;
      default:  // a command of the program's own ends the menu
        MenuLastCommand = c;
        last_key = keys::CharOf(key);
        return HighlightedKey(menu);
    }
    const std::uint8_t ch = keys::CharOf(key);
    if (ch == 0) continue;
    if (menu.extra_select.find(char(ch)) != std::string::npos && HighlightUsable(menu)) {
      MenuLastCommand = cmd::MenuChosen;
      last_key = ch;
      return HighlightedKey(menu);
    }
    for (std::size_t i = 0; i < menu.items.size(); ++i) {
      const MenuItem& item = menu.items[i];
      if (!item.enabled || HotChar(item) == 0 || Upper(HotChar(item)) != Upper(ch)) continue;
      Choose(menu, int(i));
      MenuLastCommand = cmd::MenuChosen;
      last_key = ch;
      return item.key;
    }
  }
}

MenuKey RunMenu(MenuHandle& m) {
  std::uint8_t last_key = 0;
  return RunMenu(m, last_key);
}

void CloseMenuFrames(MenuHandle& m, bool reset_highlights) {
  if (!Usable(m)) return;
  if (m->open) {
    RemoveLayer(m->help_layer);
    RemoveLayer(m->frame_layer);
    m->open = false;
  }
  if (reset_highlights) {
    m->highlighted = 0;
    FixHighlight(*m);
  }
}

void DisposeMenu(MenuHandle& m) {
  if (!m) return;
  if (m->run != RunNumber()) {  // its heap went with its run
    m.reset();
    return;
  }
  if (m->open) {
    RemoveLayer(m->help_layer);
    RemoveLayer(m->frame_layer);
    m->open = false;
  }
  for (auto& item : m->items) Give(item.memory, item.memory_bytes);
  Give(m->record, m->record_bytes);
  m.reset();
}

void StartMenuUnit() {
  menu_unit = MenuUnitState{};
}

}  // namespace lb::kit
