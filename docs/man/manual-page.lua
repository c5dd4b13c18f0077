-- Shapes the Markdown sources into a manual page. Their level-2 headings are the page's sections;
-- a level-1 heading is a document's own title (docs/cli.md has one), which NAME already says.
function Header(header)
  if header.level == 1 then
    return {}
  end
  header.level = header.level - 1
  return header
end

-- Pandoc gives a wrapped table the full 70 columns, which with a manual page's indent is wider
-- than an 80-column terminal; nine tenths of it fits.
function Table(table)
  for _, column in ipairs(table.colspecs) do
    if type(column[2]) == 'number' then
      column[2] = column[2] * 0.9
    end
  end
  return table
end
