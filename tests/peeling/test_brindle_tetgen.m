% brindle end to end on a real tetrahedral mesh: tetgen fills a box holding an
% octahedron (its faces kept as internal facets), winding numbers at the
% tetrahedra's barycentres (gyvel_mex) give the labels, a few are flipped
% wrong, and brindle must cover every constrained facet without raising the
% cut energy.
1;

function write_poly(path, Vbox, Fbox, Voct, Foct)
  fid = fopen(path, 'w');
  V = [Vbox; Voct];
  fprintf(fid, '%d 3 0 0\n', rows(V));
  fprintf(fid, '%d %.17g %.17g %.17g\n', [(1:rows(V))' V]');
  % Facet markers: 1 on the box, 2 on the octahedron.
  fprintf(fid, '%d 1\n', rows(Fbox) + rows(Foct));
  for k = 1:rows(Fbox)
    fprintf(fid, '1 0 1\n4 %d %d %d %d\n', Fbox(k, :));
  end
  for k = 1:rows(Foct)
    fprintf(fid, '1 0 2\n3 %d %d %d\n', Foct(k, :) + rows(Vbox));
  end
  fprintf(fid, '0\n0\n');
  fclose(fid);
end

% Reads a tetgen output table: a header line of counts, then one row of
% numbers per item; comments start with #.
function [A, header] = read_table(path)
  text = fileread(path);
  text = regexprep(text, '#[^\n]*', '');
  [first, rest] = strtok(text, "\n");
  header = sscanf(first, '%f')';
  A = sscanf(rest, '%f');
  A = reshape(A, [], header(1))';
end

function values = energies(out)
  tok = regexp(out, ['cut-capacity before: (\S+)\ncut-capacity after project: (\S+)\n' ...
                     'final flips \(should be 0\): (\S+)\ncut-capacity after improve: (\S+)\n'], ...
               'tokens', 'once');
  values = str2double(reshape(tok, 1, []));
end

tetgen = getenv('VORL_TETGEN');
if isempty(tetgen), tetgen = 'tetgen'; end
dir = tempname(pwd());  % in the build tree, the test's working folder
mkdir(dir);
confirm_recursive_rmdir(false);
cleanup = onCleanup(@() rmdir(dir, 's'));

Vbox = 2 * [-1 -1 -1; 1 -1 -1; 1 1 -1; -1 1 -1; -1 -1 1; 1 -1 1; 1 1 1; -1 1 1];
Fbox = [1 2 3 4; 5 6 7 8; 1 2 6 5; 2 3 7 6; 3 4 8 7; 4 1 5 8];
% The closed surface, faces outwards.
Voct = [1 0 0; -1 0 0; 0 1 0; 0 -1 0; 0 0 1; 0 0 -1];
Foct = [1 3 5; 3 2 5; 2 4 5; 4 1 5; 3 1 6; 2 3 6; 4 2 6; 1 4 6];
poly = fullfile(dir, 'box.poly');
write_poly(poly, Vbox, Fbox, Voct, Foct);
[status, log] = system(sprintf('"%s" -pq1.4a0.05Q "%s"', tetgen, poly));
vorl_check(status == 0, ['tetgen ran: ' log]);

% Rows: index, then x y z / four corners / three corners and the marker.
N = read_table(fullfile(dir, 'box.1.node'));
first = N(1, 1);
V = N(:, 2:4);
T = read_table(fullfile(dir, 'box.1.ele'));
T = T(:, 2:5) - first + 1;
Fc = read_table(fullfile(dir, 'box.1.face'));
C = Fc(Fc(:, 5) == 2, 2:4) - first + 1;  % faces on the octahedron
E = rows(T);
vorl_check(E > 500 && rows(C) > 8, sprintf('mesh of %d tetrahedra, %d constrained faces', E, rows(C)));

% Winding numbers at the barycentres, against the octahedron alone.
B = (V(T(:, 1), :) + V(T(:, 2), :) + V(T(:, 3), :) + V(T(:, 4), :)) / 4;
evalc('w = gyvel_mex(Voct, Foct, B);');
p = min(max(w / (4 * pi), 0), 1);
truth = p < 0.5;  % outside
vorl_check(any(truth) && any(~truth), 'winding numbers split the mesh');

% Faces shared by two tetrahedra, each once: weight = its area, both ways.
local = [1 2 3; 2 3 4; 3 4 1; 4 1 2];
faces = zeros(4 * E, 3);
owner = zeros(4 * E, 1);
for k = 1:4
  faces((k-1)*E+1:k*E, :) = T(:, local(k, :));
  owner((k-1)*E+1:k*E) = (1:E)';
end
faces = sort(faces, 2);
[faces, order] = sortrows(faces);
owner = owner(order);
same = all(faces(1:end-1, :) == faces(2:end, :), 2);
a = owner([same; false]);
b = owner([false; same]);
shared = faces([same; false], :);
area = 0.5 * sqrt(sum(cross(V(shared(:, 2), :) - V(shared(:, 1), :), ...
                            V(shared(:, 3), :) - V(shared(:, 1), :), 2) .^ 2, 2));
S = sparse([a; b], [b; a], [area; area], E, E);

% Data costs from the winding number, scaled by volume.
e1 = V(T(:, 2), :) - V(T(:, 1), :);
e2 = V(T(:, 3), :) - V(T(:, 1), :);
e3 = V(T(:, 4), :) - V(T(:, 1), :);
vol = abs(dot(e1, cross(e2, e3, 2), 2)) / 6;
D = sparse([1:E, 1:E]', [ones(E, 1); 2 * ones(E, 1)], [vol .* (1 - p); vol .* p], E, 2);

% Which tetrahedra hold each constrained face.
function holders = facet_holders(faces, owner, C)
  Cs = sort(C, 2);
  holders = cell(rows(Cs), 1);
  for k = 1:rows(Cs)
    holders{k} = owner(all(faces == Cs(k, :), 2));
  end
end
holders = facet_holders(faces, owner, C);
vorl_check(all(cellfun(@numel, holders) == 2), 'constrained faces are interior faces');

% Flip a few wrong: three outside tetrahedra near the box's corners go
% inside, and one inside tetrahedron on the octahedron goes outside, which
% leaves its constrained face with no inside element.
start = truth;
far = find(truth & max(abs(B), [], 2) > 1.5);
start(far(1:3)) = false;
h = holders{1};
inner = h(~truth(h));
start(inner(1)) = true;
uncovered = cellfun(@(h) all(start(h)), holders);
vorl_check(any(uncovered), 'the wrong start leaves a constrained face uncovered');

[out] = evalc('labels = brindle(T, p, C, double(start), S, D);');
vorl_check(~isempty(regexp(out, '^Compiled at ', 'once')), 'banner');
en = energies(out);
vorl_check(numel(en) == 4 && all(isfinite(en)), ['four energy lines: ' out]);
before = en(1); after_project = en(2); flips = en(3); after_improve = en(4);
printf('%d tetrahedra, %d constrained faces\n%s', E, rows(C), out);

covered = cellfun(@(h) any(labels(h) == 0), holders);
vorl_check(all(covered), sprintf('%d constrained faces left uncovered', sum(~covered)));
vorl_check(after_improve <= before, sprintf('energy rose: %g -> %g', before, after_improve));
vorl_check(after_improve <= after_project, ...
           sprintf('improve raised the energy: %g -> %g', after_project, after_improve));
% Forcing back the inside tetrahedron restores a cheaper labelling; the
% three isolated ones move out again.
vorl_check(after_project < before && flips >= 3, sprintf('each stage gains: %s', out));
vorl_check(all(labels(far(1:3)) == 1), 'isolated wrong labels undone');
vorl_check(labels(inner(1)) == 0, 'uncovered constrained face covered again');
vorl_check(isequal(labels, double(truth)), 'the winding-number labelling is recovered');
% The energy printed is that of the labelling returned.
cut = sum(area .* ((labels(a) == 0 & labels(b) == 1) | (labels(b) == 0 & labels(a) == 1)));
data = sum(vol .* (1 - p) .* (labels == 0)) + sum(vol .* p .* (labels == 1));
vorl_check(abs(cut + data - after_improve) <= 1e-5 * max(1, after_improve), ...
           sprintf('returned labels cost %g, printed %g', cut + data, after_improve));

% A second run from the result finds nothing more to do.
[out2] = evalc('labels2 = brindle(T, p, C, labels, S, D);');
en2 = energies(out2);
vorl_check(isequal(labels2, labels) && en2(3) == 0 && en2(1) == en2(4), ...
           ['second run changes nothing: ' out2]);

vorl_done();
