% The brindle plug-in inside Octave: outputs, energy lines, how the inputs
% are read, and every refused input.
1;

% Runs brindle on the arguments with its printed text captured; labels is
% [] and msg the error text (after Octave's "brindle: ") when it fails.
function [out, labels, msg] = run_brindle(want_output, varargin)
  args = varargin;
  labels = [];
  msg = '';
  err_text = '';
  if want_output
    out = evalc('try, labels = brindle(args{:}); catch err, err_text = err.message; end');
  else
    out = evalc('try, brindle(args{:}); catch err, err_text = err.message; end');
  end
  if ~isempty(err_text)
    prefix = 'brindle: ';
    if strncmp(err_text, prefix, numel(prefix))
      msg = err_text(numel(prefix)+1:end);
    else
      msg = ['<no prefix> ' err_text];
    end
  end
end

function ok = has_banner(out)
  ok = ~isempty(regexp(out, '^Compiled at \d\d:\d\d:\d\d on [A-Z][a-z][a-z] [ \d]\d \d{4}\n', 'once'));
end

% The four energy lines after the banner, as text.
function lines = energy_lines(out)
  tok = regexp(out, ['\ncut-capacity before: (\S+)\ncut-capacity after project: (\S+)\n' ...
                     'final flips \(should be 0\): (\S+)\ncut-capacity after improve: (\S+)\n$'], ...
               'tokens', 'once');
  lines = reshape(tok, 1, []);
end

% Separate triangles, no shared edge: nothing couples them.
function T = loose_triangles(n)
  T = reshape(1:3*n, 3, n)';
end

% ---- The empty case, and no output requested ----
[out, labels, msg] = run_brindle(true, zeros(0,3), zeros(0,1), zeros(0,2), zeros(0,1), ...
                                 sparse(0,0), sparse(0,2));
vorl_check(isempty(msg), ['empty case: ' msg]);
vorl_check(has_banner(out), 'empty case: banner');
vorl_check(isequal(energy_lines(out), {'0', '0', '0', '0'}), ['empty case: lines ' out]);
vorl_check(isequal(size(labels), [0 1]) && isa(labels, 'double') && ~issparse(labels), ...
           'empty case: 0x1 double output');

clear ans;
T2 = [1 2 3; 2 4 3];
W2 = sparse([1 2], [2 1], [2 2], 2, 2);
[out, ~, msg] = run_brindle(false, T2, [1; 2], zeros(0,2), [0; 1], W2, sparse(2,2));
vorl_check(isempty(msg) && has_banner(out), 'no output: runs');
vorl_check(isequal(energy_lines(out), {'2', '2', '1', '0'}), ['no output: lines ' out]);
vorl_check(~exist('ans', 'var'), 'no output: nothing returned');

% ---- Initial labels: anything but 0 (and -0) is outside ----
T4 = loose_triangles(4);
[out, labels, msg] = run_brindle(true, T4, zeros(4,1), zeros(0,2), [0.5; -1; NaN; -0], ...
                                 sparse(4,4), sparse(4,2));
vorl_check(isempty(msg) && isequal(labels, [1; 1; 1; 0]), 'initial labels: 0.5, -1, NaN, -0');
% Outside costs 1, 2, 4, 8: the three outside elements cost 7 before.
[out, labels] = run_brindle(true, T4, zeros(4,1), zeros(0,2), [0.5; -1; NaN; -0], ...
                            sparse(4,4), sparse(1:4, [2 2 2 2], [1 2 4 8], 4, 2));
vorl_check(isequal(energy_lines(out), {'7', '7', '3', '0'}) && isequal(labels, zeros(4,1)), ...
           ['initial labels with costs: ' out]);

% ---- Data costs: column 1 inside, column 2 outside ----
T5 = loose_triangles(5);
% Only (5, 2) = 3: element 5 costs 3 outside, so it moves inside.
[out, labels] = run_brindle(true, T5, zeros(5,1), zeros(0,2), ones(5,1), sparse(5,5), ...
                            sparse(5, 2, 3, 5, 2));
vorl_check(isequal(energy_lines(out), {'3', '3', '1', '0'}) && isequal(labels, [1; 1; 1; 1; 0]), ...
           ['outside cost column: ' out]);
% Only (5, 1) = 3: element 5 costs 3 inside, so nothing moves.
[out, labels] = run_brindle(true, T5, zeros(5,1), zeros(0,2), ones(5,1), sparse(5,5), ...
                            sparse(5, 1, 3, 5, 2));
vorl_check(isequal(energy_lines(out), {'0', '0', '0', '0'}) && isequal(labels, ones(5,1)), ...
           ['inside cost column: ' out]);
% Energies print as %g does.
[out] = run_brindle(true, T5, zeros(5,1), zeros(0,2), ones(5,1), sparse(5,5), ...
                    sparse([1 2], [1 2], [1 1250000], 5, 2));
vorl_check(isequal(energy_lines(out), {'1.25e+06', '1.25e+06', '1', '0'}), ['formatting: ' out]);

% ---- Smoothness weights from raw compressed columns ----
% Two triangles sharing an edge: 1 inside, 2 outside is cut (1, 2); 2 inside,
% 1 outside is cut (2, 1).
% (2, 1) stored as an explicit zero, (1, 2) = 2.
Wzero = brindle_csc_probe(2, 2, [1 0], [0 1 2], [0 2]);
vorl_check(nnz(Wzero) == 2 && nzmax(Wzero) == 2, 'probe keeps the stored zero');
[out, labels, msg] = run_brindle(true, T2, [1; 2], zeros(0,2), [1; 0], Wzero, sparse(2,2));
vorl_check(isempty(msg) && isequal(energy_lines(out), {'0', '0', '0', '0'}), ...
           ['stored zero weight: ' msg out]);
% Without it the same cut has no weight.
Wnone = brindle_csc_probe(2, 2, 0, [0 0 1], 2);
[out, labels, msg] = run_brindle(true, T2, [1; 2], zeros(0,2), [1; 0], Wnone, sparse(2,2));
vorl_check(~isempty(regexp(msg, ...
  '^Peeling:\d+: failed assertion `m_SmoothnessTerm.count\(std::pair<int,int>\(e,n\)\) == 1''\n?$', 'once')), ...
  ['missing weight: ' msg]);
vorl_check(has_banner(out) && isempty(strfind(out, 'cut-capacity')), 'missing weight: no partial line');
% (2, 1) stored twice.
Wtwice = brindle_csc_probe(2, 2, [1 1], [0 2 2], [2 3]);
[out, labels, msg] = run_brindle(true, T2, [1; 2], zeros(0,2), [1; 0], Wtwice, sparse(2,2));
vorl_check(strcmp(msg, 'SmoothnessTerm.count(std::pair<int,int>(i,j))==0') && has_banner(out), ...
           ['duplicate entry: ' msg]);

% ---- Refused inputs: banner first, then the message ----
E2 = {T2, [1; 2], [2 3], [0; 1], W2, sparse(2,2)};
with = @(k, v) [E2(1:k-1), {v}, E2(k+1:end)];
T4x = [1 2 3 4; 2 3 4 5];
badcsc = brindle_csc_probe(2, 2, [0 2], [0 1 2], [1 1]);
badjc = brindle_csc_probe(2, 2, [0 1], [0 2 1], [1 1]);
negir = brindle_csc_probe(2, 2, -1, [0 1 1], 1);
bad6 = brindle_csc_probe(2, 2, 5, [0 1 1], 1);
refused = {
  E2(1:5), ['Expecting 6 input arguments: elements (numElements x (d+1), values (numElements x 1), ' ...
            'constrained facets (numFacets x d), initial outside (numElements x 1), smoothness ' ...
            'weights matrix (sparse numElements x numElements), data weights matrix (sparse ' ...
            'numElements x 2)'];
  [E2, {1}], 'Expecting 6 input arguments: elements (numElements x (d+1), values (numElements x 1), constrained facets (numFacets x d), initial outside (numElements x 1), smoothness weights matrix (sparse numElements x numElements), data weights matrix (sparse numElements x 2)';
  with(1, [1 2 3 4 5; 2 3 4 5 6]), 'Dimension d+1 has to be 3 or 4';
  with(1, [1 2; 2 3]), 'Dimension d+1 has to be 3 or 4';
  % Fails tests 2 and 3: the first one wins.
  [{[1 2 3 4 5]}, E2(2:end)], 'Dimension d+1 has to be 3 or 4';
  with(2, [1; 2; 3]), 'Numbers of rows of first two arguments have to match';
  with(2, [1 1; 2 2]), 'Second argument has to be column vector';
  with(3, [2 3 4]), 'Third argument has to be numEdges x (d-1) matrix';
  [{T4x}, E2(2:end)], 'Third argument has to be numEdges x (d-1) matrix';
  with(4, [0; 1; 0]), 'Numbers of rows of first and fourth arguments have to match';
  with(4, [0 0; 1 1]), 'Fourth argument has to be column vector';
  with(1, int32(T2)), 'All matrices have to be doubles';
  with(2, single([1; 2])), 'All matrices have to be doubles';
  with(3, int8([2 3])), 'All matrices have to be doubles';
  with(4, logical([0; 1])), 'All matrices have to be doubles';
  % Fails tests 8 and 9: the first one wins.
  [{int32(T2)}, E2(2:4), {full(W2)}, E2(6)], 'All matrices have to be doubles';
  with(5, full(W2)), 'Fifth and sixth arguments should be sparse';
  with(6, zeros(2,2)), 'Fifth and sixth arguments should be sparse';
  with(5, sparse(3,2)), 'Numbers of rows of first and fifth arguments have to match';
  with(5, sparse(2,3)), 'Numbers of rows of first and number of columns fifth arguments have to match';
  with(6, sparse(3,2)), 'Numbers of rows of first and sixth arguments have to match';
  with(6, sparse(2,3)), 'Sixth argument has to be a 2-column matrix';
  % Beyond the specified checks: what the plug-in could not read safely.
  with(1, sparse(T2)), 'First four arguments have to be dense real double matrices';
  with(2, complex([1; 2])), 'First four arguments have to be dense real double matrices';
  with(4, sparse([0; 1])), 'First four arguments have to be dense real double matrices';
  with(5, sparse(logical(W2))), 'Fifth and sixth arguments have to be real double matrices';
  with(6, sparse([1; 2], [1; 2], [1i; 2], 2, 2)), 'Fifth and sixth arguments have to be real double matrices';
  with(5, badcsc), 'Fifth argument has a row index out of range';
  with(5, negir), 'Fifth argument has a row index out of range';
  with(5, badjc), 'Fifth argument has decreasing column starts';
  with(6, bad6), 'Sixth argument has a row index out of range';
  % Failures inside the model.
  with(3, [2 9]), 'some constrained facets are not element facets';
  {[1 2 3; 2 4 3; 3 2 5], zeros(3,1), zeros(0,2), zeros(3,1), sparse(3,3), sparse(3,2)}, ...
    'prepareFacetElementMap failed';
};
for k = 1:rows(refused)
  args = refused{k, 1};
  [out, labels, msg] = run_brindle(true, args{:});
  ok = strcmp(msg, refused{k, 2}) && has_banner(out) && isempty(labels);
  if ~ok
    fprintf(2, '  case %d: got [%s] after [%s]\n', k, msg, out);
  end
  vorl_check(ok, sprintf('refused input %d: %s', k, refused{k, 2}));
end

% The model's trace line comes before its failure.
[out, ~, msg] = run_brindle(true, T2, [1; 2], [2 9], [0; 1], W2, sparse(2,2));
vorl_check(~isempty(regexp(out, '\nConstrained edge no. 0 \(1,8\) is not a triangle edge\n$', 'once')), ...
           ['trace before failure: ' out]);
% A non-integral index is truncated; a NaN one has no conversion and is refused.
[out, labels, msg] = run_brindle(true, [1 2 3.9; 2 4 3], [1; 2], zeros(0,2), [0; 1], W2, sparse(2,2));
vorl_check(isempty(msg) && isequal(labels, [1; 1]), ['truncated index: ' msg]);
[out, ~, msg] = run_brindle(true, [1 2 NaN; 2 4 3], [1; 2], zeros(0,2), [0; 1], W2, sparse(2,2));
vorl_check(strncmp(msg, 'Peeling:', 8), ['NaN index: ' msg]);

% ---- The host stays usable ----
vorl_check(strcmp(evalc('disp(42)'), sprintf('42\n')), 'host output after failures');
[out, labels] = run_brindle(true, T2, [1; 2], zeros(0,2), [0; 1], W2, sparse(2,2));
vorl_check(isequal(labels, [1; 1]) && isequal(energy_lines(out), {'2', '2', '1', '0'}), ...
           'call after failures');
% In a plain octave-cli every line shows once, failures included.
plain = vorl_run_plain_octave(['try, brindle(1); catch, end; ' ...
  'try, brindle([1 2 3; 2 4 3], [1; 2], [2 9], [0; 1], sparse(2,2), sparse(2,2)); catch, end; ' ...
  'x = brindle([1 2 3; 2 4 3], [1; 2], zeros(0,2), [0; 1], sparse([1 2], [2 1], [2 2], 2, 2), sparse(2,2)); ' ...
  'disp(x'');'], {'brindle'});
banner = '(Compiled at [^\n]*\n)';
expected = ['^' banner 'Compiled at [^\n]*\nConstrained edge no. 0 \(1,8\) is not a triangle edge\n' ...
            'Compiled at [^\n]*\ncut-capacity before: 2\ncut-capacity after project: 2\n' ...
            'final flips \(should be 0\): 1\ncut-capacity after improve: 0\n   1   1\n$'];
vorl_check(~isempty(regexp(plain, expected, 'once')), ['plain octave-cli output: [' plain ']']);

vorl_done();
