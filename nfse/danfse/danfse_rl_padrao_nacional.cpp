// nfse/danfse/danfse_rl_padrao_nacional.cpp
#include "nfse/danfse/danfse_rl_padrao_nacional.h"

#include <algorithm>
#include <vector>

#include "dfe/dfe_conversao.h"
#include "foundation/documents/mascaras.h"
#include "foundation/util_datetime.h"
#include "foundation/util_math.h"
#include "nfse/orvo_nfsex.h"
#include "platform/rtl/utf8_text.h"
#include "reports/common/dfe_report_fortes.h"
#include "nfse/codes/nfse_conversao.h"
#include "nfse/codes/pais_moeda.h"
#include "nfse/danfse/danfse_rl_campos.h"
#include "nfse/model/nfse_classes.h"
#include "nfse/nfse_provider.h"
#include "platform/rtl/date_time.h"

namespace orvo::nfse {

using namespace campos_danfse;

// The width between the margins of an A4 sheet at the form's own margins (6 and 5,1 mm), in
// four columns of fields.
static constexpr double kLarguraNacional = 751;
static constexpr double kColunaNacional = kLarguraNacional / 4;
static constexpr double kLinhaNacional = 26;
// The optional party bands: the notice alone, or the party's three rows of fields and no more,
// so a note with a recipient and an intermediary keeps its stub on the first page.
static constexpr double kParteAusente = 20;
static constexpr double kPartePresente = 3 * kLinhaNacional + 4;
// The service band without its description.
static constexpr double kServicoSemDescricao = 76;

namespace {

// One field of a row: its caption, its value's name and how many of the four columns it takes.
struct CampoDaGrade {
  const char* titulo;
  const char* nome;
  int colunas = 1;
};

// Rows of fields from `topo` down, each kLinhaNacional high; `largura` is the width the columns
// share. Returns the bottom of the last row.
double GradeNacional(Band& banda, double topo, const std::vector<std::vector<CampoDaGrade>>& linhas,
                     double largura = kLarguraNacional) {
  const double coluna = largura / 4;
  for (const auto& linha : linhas) {
    double esquerda = 0;
    for (const CampoDaGrade& campo : linha) {
      Celula(banda, campo.nome, campo.titulo, esquerda, topo, coluna * campo.colunas);
      esquerda += coluna * campo.colunas;
    }
    topo += kLinhaNacional;
  }
  return topo;
}

// The band's title on its first line.
void TituloDaBanda(Band& banda, const std::string& nome, const std::string& titulo) {
  Rotulo(banda, nome, titulo, 3, 2, kLarguraNacional - 6, 12, 0, 8, true);
}

// A CPF or CNPJ masked, or the NIF as it stands when there is one.
std::string Documento(const std::string& nif, const std::string& cpfCnpj) {
  return nif.empty() ? foundation::MascararCNPJouCPF(cpfCnpj) : nif;
}

}  // namespace

TfrlXDANFSeRLPadraoNacional::TfrlXDANFSeRLPadraoNacional() {
  IniciarRelatorio(5.1);
  CriarLogos();
  CriarIdentificacao();
  CriarPartes();
  CriarServico();
  CriarTributos();
  CriarFinal();

  RLNFSe.BeforePrint = [this](report::Report&, bool&) { RLNFSeBeforePrint(); };
  PercorrerItens(*rlbBanda09_SubItens, FItem);
  rlbBanda01_Logos->BeforePrint = [this](Band&, bool&) { Banda01BeforePrint(); };
  rlbBanda02_Ide_NFSe->BeforePrint = [this](Band&, bool&) { Banda02BeforePrint(); };
  rlbBanda03_Emitente->BeforePrint = [this](Band&, bool&) { Banda03BeforePrint(); };
  rlbBanda04_Tomador->BeforePrint = [this](Band&, bool&) { Banda04BeforePrint(); };
  rlbBanda05_Destinatario->BeforePrint = [this](Band&, bool&) { Banda05BeforePrint(); };
  rlbBanda06_Intermediario->BeforePrint = [this](Band&, bool&) { Banda06BeforePrint(); };
  rlbBanda07_ServicoPrestado->BeforePrint = [this](Band&, bool&) { Banda07BeforePrint(); };
  rlbBanda08_ItensServico->BeforePrint = [this](Band&, bool&) { Banda08ItensServicoBeforePrint(); };
  rlbBanda10_TributacaoMunicipal->BeforePrint = [this](Band&, bool&) { Banda10BeforePrint(); };
  rlbBanda11_TributacaoFederal->BeforePrint = [this](Band&, bool&) { Banda11BeforePrint(); };
  rlbBanda12_TributacaoFederalIBSCBS->BeforePrint = [this](Band&, bool&) { Banda12BeforePrint(); };
  rlbBanda13_ValorTotaNFSe->BeforePrint = [this](Band&, bool&) { Banda13BeforePrint(); };
  rlbBanda14_InformacoesComplementares->BeforePrint = [this](Band&, bool&) { Banda14BeforePrint(); };
  rlbBanda16_Sistema->BeforePrint = [this](Band&, bool&) { Banda16BeforePrint(); };
  rlbCanhoto->BeforePrint = [this](Band&, bool&) { CanhotoBeforePrint(); };
}

std::string TfrlXDANFSeRLPadraoNacional::Montante(double valor) {
  return valor > 0 ? "R$ " + foundation::FormatarNumeroBrasil(valor) : "-";
}

std::string TfrlXDANFSeRLPadraoNacional::Taxa(double valor) {
  return valor > 0 ? foundation::FormatarNumeroBrasil(valor) + "%" : "-";
}

// ---- The bands ---------------------------------------------------------------------------

void TfrlXDANFSeRLPadraoNacional::CriarLogos() {
  const double L = kLarguraNacional;
  Band& b = *(rlbBanda01_Logos = &FBandas.Nova(BandType::Header, "rlbBanda01_Logos", 62));
  b.AutoSize = true;
  b.Borders.SetAll(true);
  NovaImagem(b, "rliLogo", 4, 4, 150, 54);
  Rotulo(b, "rllDANFSe", "DANFSe v2.0", 160, 6, 250, 18, 0, 12, true, Alignment::Center);
  Rotulo(b, "rllDocumentoAuxiliar", "Documento Auxiliar da NFS-e", 160, 26, 250, 14, 0, 9, true,
         Alignment::Center);
  Label& marca = Rotulo(b, "rllHomologacao", "NFS-e emitida em Homologação", 160, 42, 250, 14, 0, 9, true,
                        Alignment::Center);
  marca.Font.Color = report::clRed;
  marca.Visible = false;
  Memorando(b, "rlmPrefeitura", 420, 8, L - 424, 46, 0, 8);
}

void TfrlXDANFSeRLPadraoNacional::CriarIdentificacao() {
  Band& b = *(rlbBanda02_Ide_NFSe = &FBandas.Nova(BandType::Header, "rlbBanda02_Ide_NFSe", 4 * kLinhaNacional + 6));
  b.Borders.SetAll(true);
  // The fields share the width left of the QR code.
  const double largura = kQRCodeEsquerda - 6;
  const double fim = GradeNacional(b, 0,
                                   {{{"Número da NFS-e", "rllNumeroNFSe"},
                                     {"Competência da NFS-e", "rllCompetencia"},
                                     {"Data e Hora de Emissão da NFS-e", "rllEmissaoNFSe", 2}},
                                    {{"Número da DPS", "rllNumeroDPS"},
                                     {"Série da DPS", "rllSerieDPS"},
                                     {"Data e Hora de Emissão da DPS", "rllEmissaoDPS", 2}},
                                    {{"Chave de Acesso da NFS-e", "rllChaveAcesso", 3},
                                     {"Situação da NFS-e", "rllSituacao"}},
                                    {{"EMITENTE DA NFS-e", "rllEmitenteNFSe"}, {"Finalidade", "rllFinalidade"}}},
                                   largura);
  Memo& aviso = Memorando(b, "rlmAutenticidade", largura / 2 + 3, fim - kLinhaNacional + 1, largura / 2 - 6, 28, 0,
                          6);
  aviso.Lines =
      "A autenticidade desta NFS-e pode ser verificada\npela leitura deste código QR ou pela consulta da\n"
      "chave de acesso no portal nacional da NFS-e";
  NovoQRCode(b);
}

void TfrlXDANFSeRLPadraoNacional::CriarPartes() {
  Band& e = *(rlbBanda03_Emitente = &FBandas.Nova(BandType::Title, "rlbBanda03_Emitente", 14 + 4 * kLinhaNacional));
  e.Borders.SetAll(true);
  TituloDaBanda(e, "rllTituloEmitente", "PRESTADOR / FORNECEDOR");
  GradeNacional(e, 14,
                {{{"Nome / Nome Empresarial", "rllEmitNome", 2}, {"CNPJ / CPF / NIF", "rllEmitDocumento"},
                  {"Inscrição Municipal", "rllEmitIM"}},
                 {{"Endereço", "rllEmitEndereco", 2}, {"Telefone", "rllEmitTelefone"}, {"E-mail", "rllEmitEmail"}},
                 {{"Município / Sigla UF", "rllEmitMunicipio"}, {"Código IBGE / CEP", "rllEmitIBGECEP"},
                  {"Simples Nacional na Data de Competência", "rllEmitSimples", 2}},
                 {{"Regime de Apuração Tributária pelo SN", "rllEmitRegimeSN", 2}}});

  Band& t = *(rlbBanda04_Tomador = &FBandas.Nova(BandType::Title, "rlbBanda04_Tomador", 14 + 3 * kLinhaNacional));
  t.Borders.SetAll(true);
  TituloDaBanda(t, "rllTituloTomador", "TOMADOR / ADQUIRENTE");
  GradeNacional(t, 14,
                {{{"Nome / Nome Empresarial", "rllTomaNome", 2}, {"CNPJ / CPF / NIF", "rllTomaDocumento"},
                  {"Inscrição Municipal", "rllTomaIM"}},
                 {{"Endereço", "rllTomaEndereco", 2}, {"Telefone", "rllTomaTelefone"}, {"E-mail", "rllTomaEmail"}},
                 {{"Município / Sigla UF", "rllTomaMunicipio"}, {"Código IBGE / CEP", "rllTomaIBGECEP"}}});

  // The recipient and the intermediary: the same fields, each band with its own names.
  struct {
    Band** banda;
    const char* nome;
    const char* prefixo;
    const char* titulo;
    const char* aviso;
  } partes[] = {{&rlbBanda05_Destinatario, "rlbBanda05_Destinatario", "rllDest", "DESTINATÁRIO DA OPERAÇÃO",
                 "DESTINATÁRIO DO SERVIÇO NÃO IDENTIFICADO NA NFS-e"},
                {&rlbBanda06_Intermediario, "rlbBanda06_Intermediario", "rllInter", "INTERMEDIÁRIO DA OPERAÇÃO",
                 "INTERMEDIÁRIO DO SERVIÇO NÃO IDENTIFICADO NA NFS-e"}};
  for (const auto& p : partes) {
    Band& b = *(*p.banda = &FBandas.Nova(BandType::Title, p.nome, kPartePresente));
    b.Borders.SetAll(true);
    const std::string x = p.prefixo;
    Rotulo(b, x + "Titulo", p.titulo, 3, 4, kColunaNacional - 6, 12, 0, 8, true);
    Rotulo(b, x + "Aviso", p.aviso, 3, 4, kLarguraNacional - 6, 12, 0, 8, true, Alignment::Center);
    const std::string n[] = {x + "Documento", x + "IM", x + "Telefone", x + "Nome", x + "Email",
                             x + "Endereco", x + "Municipio", x + "IBGECEP"};
    GradeNacional(b, 0,
                  {{{"", "", 1}, {"CNPJ / CPF / NIF", n[0].c_str()}, {"Inscrição Municipal", n[1].c_str()},
                    {"Telefone", n[2].c_str()}},
                   {{"Nome / Nome Empresarial", n[3].c_str(), 2}, {"E-mail", n[4].c_str(), 2}},
                   {{"Endereço", n[5].c_str(), 2}, {"Município / Sigla UF", n[6].c_str()},
                    {"Código IBGE / CEP", n[7].c_str()}}});
  }
}

void TfrlXDANFSeRLPadraoNacional::CriarServico() {
  const double L = kLarguraNacional;
  Band& b = *(rlbBanda07_ServicoPrestado = &FBandas.Nova(BandType::Title, "rlbBanda07_ServicoPrestado", 96));
  b.Borders.SetAll(true);
  TituloDaBanda(b, "rllTituloServico", "SERVIÇO PRESTADO");
  Rotulo(b, "rlmCodTributacao_Titulo", "Código de Tributação Nacional / Municípal", 3, 16, 2 * kColunaNacional - 6,
         10, 0, 6, true);
  Memo& codigo = Memorando(b, "rlmCodTributacao", 3, 27, 2 * kColunaNacional - 6, 28, 0, 7);
  codigo.Font.Bold = true;
  Celula(b, "rllCodigoNBS", "Código NBS", 2 * kColunaNacional, 14, kColunaNacional);
  Celula(b, "rllLocalPrestacao", "Local da Prestação / SIgla UF / País", 3 * kColunaNacional, 14, kColunaNacional);
  Rotulo(b, "rlmDescricao_Titulo", "Descrição do Serviço", 3, 58, L - 6, 10, 0, 6, true);
  Memo& descricao = Memorando(b, "rlmDescricao", 3, 70, L - 6, 14, 0, 8);
  descricao.AutoSize = true;

  Band& h = *(rlbBanda08_ItensDetalhado = &FBandas.Nova(BandType::ColumnHeader, "rlbBanda08_ItensDetalhado", 16));
  h.Borders.SetAll(true);
  ColunasDosItens(h);

  rlbBanda09_SubItens = &RLNFSe.AddSubDetail("rlbBanda09_SubItens");
  Band& s = *(rlbBanda08_ItensServico =
                  &FBandas.NovaEm(*rlbBanda09_SubItens, BandType::Detail, "rlbBanda08_ItensServico", 14));
  s.AutoExpand = true;
  ItemEmColunas(s);
}

void TfrlXDANFSeRLPadraoNacional::CriarTributos() {
  Band& m = *(rlbBanda10_TributacaoMunicipal =
                  &FBandas.Nova(BandType::Summary, "rlbBanda10_TributacaoMunicipal", 14 + 4 * kLinhaNacional));
  m.Borders.SetAll(true);
  TituloDaBanda(m, "rllTituloMunicipal", "TRIBUTAÇÃO MUNICIPAL (ISSQN)");
  GradeNacional(m, 14,
                {{{"Tipo de Tributação do ISSQN", "rllTribISSQN"}, {"Tipo de Imunidade do ISSQN", "rllImunidade"},
                  {"Suspensão da Exigibilidade do ISSQN", "rllSuspensao"},
                  {"Núm. do Processo Suspensão", "rllProcessoSuspensao"}},
                 {{"Município / Sigla UF / Pais de Incidência do ISSQN", "rllLocalIncidencia", 2},
                  {"Beneficio Municipal", "rllBeneficio"}, {"Regime Especial de Tributação", "rllRegimeEspecial"}},
                 {{"BC ISSQN", "rllBaseISSQN"}, {"Desconto Incondicionando", "rllDescIncondISSQN"},
                  {"Total Deduções/Reduções", "rllDeducoes"}, {"Cálculo do BM", "rllCalculoBM"}},
                 {{"Alíquota Aplicada", "rllAliquota"}, {"Retenção do ISSQN", "rllRetencaoISSQN"},
                  {"ISSQN Apurado", "rllISSQNApurado"}}});

  Band& f = *(rlbBanda11_TributacaoFederal =
                  &FBandas.Nova(BandType::Summary, "rlbBanda11_TributacaoFederal", 14 + 2 * kLinhaNacional));
  f.Borders.SetAll(true);
  TituloDaBanda(f, "rllTituloFederal", "TRIBUTAÇÃO FEDERAL (EXCETO CBS)");
  GradeNacional(f, 14,
                {{{"IRRF", "rllIRRF"}, {"Contribuição Previdenciária-Retida", "rllCPRetida"},
                  {"Contribuições Sociais-Retidas", "rllCSLLRetida"},
                  {"Descrição Contrib. Sociais-Retidas", "rllDescricaoRetidas"}},
                 {{"PIS - Débito Apuração Própria", "rllPIS"}, {"COFINS-Débito Apuração Própria", "rllCOFINS"}}});

  Band& i = *(rlbBanda12_TributacaoFederalIBSCBS =
                  &FBandas.Nova(BandType::Summary, "rlbBanda12_TributacaoFederalIBSCBS", 14 + 4 * kLinhaNacional));
  i.Borders.SetAll(true);
  TituloDaBanda(i, "rllTituloIBSCBS", "TRIBUTAÇÃO IBS / CBS");
  GradeNacional(i, 14,
                {{{"CST / cClassTrib", "rllCSTClassTrib"},
                  {"Indicador de Operação / Código IBGE Incidência / Município Incidência / Sigla UF",
                   "rllIndicadorOperacao", 2},
                  {"Exclusões e Reduções da BC", "rllExclusoesBC"}},
                 {{"BC após Exclusões e REduções", "rllBCIBSCBS"},
                  {"Red. Alíquota IBS / Red. Alíquota CBS", "rllReducaoAliquotas"},
                  {"Alíq. - IBS UF / IBS Mun", "rllAliquotasIBS"}, {"Alíq. Efetiva Estadual - IBS", "rllAliqEfetUF"}},
                 {{"Alíq. Efetiva Municípal - IBS", "rllAliqEfetMun"}, {"Valor Apurado Estadual - IBS", "rllIBSUF"},
                  {"Valor Apurado Municipal - IBS", "rllIBSMun"}, {"Valor Total Apurado - IBS", "rllIBSTotal"}},
                 {{"Alíquota - CBS", "rllAliquotaCBS"}, {"Alíq. Efetiva - CBS", "rllAliqEfetCBS"},
                  {"Valor Total Apurado - CBS", "rllCBS"}}});

  Band& v = *(rlbBanda13_ValorTotaNFSe =
                  &FBandas.Nova(BandType::Summary, "rlbBanda13_ValorTotaNFSe", 14 + 2 * kLinhaNacional));
  v.Borders.SetAll(true);
  TituloDaBanda(v, "rllTituloTotal", "VALOR TOTAL DA NFS-E");
  GradeNacional(v, 14,
                {{{"Valor da Operação / Serviço", "rllValorServico"},
                  {"Desconto Incondicionado", "rllDescIncondicionado"},
                  {"Desconto Condicionado", "rllDescCondicionado"},
                  {"Total das Retenções (ISSQN / Federais)", "rllTotalRetencoes"}},
                 {{"Valor Líquido da NFS-e", "rllValorLiquido"}, {"Total do IBS/CBS", "rllTotalIBSCBS"},
                  {"Valor Líquido da NFS-e + IBS/CBS", "rllValorLiquidoIBSCBS"}}});
}

void TfrlXDANFSeRLPadraoNacional::CriarFinal() {
  const double L = kLarguraNacional;
  Band& o = *(rlbBanda14_InformacoesComplementares =
                  &FBandas.Nova(BandType::Summary, "rlbBanda14_InformacoesComplementares", 30));
  o.AutoExpand = true;
  o.Borders.SetAll(true);
  TituloDaBanda(o, "rllTituloInformacoes", "INFORMAÇÕES COMPLEMENTARES");
  Memo& dados = Memorando(o, "rlmDadosAdicionais", 3, 16, L - 6, 12, 0, 7);
  dados.AutoSize = true;
  NovoAviso(o, "rllMsgTeste", 3, 30, L - 6);

  Band& s = *(rlbBanda16_Sistema = &FBandas.Nova(BandType::Summary, "rlbBanda16_Sistema", 14));
  Rotulo(s, "rllDataHoraImpressao", "", 0, 1, 470, 12, 0, 7);
  Rotulo(s, "rllSistema", "", 470, 1, L - 470, 12, 0, 7, false, Alignment::Right);

  Band& c = *(rlbCanhoto = &FBandas.Nova(BandType::Summary, "rlbCanhoto", 54));
  c.Borders.SetAll(true);
  Celula(c, "rllCanhotoNumero", "N. NFS-e / Chave NFS-e", 0, 0, 250);
  // The 50-digit access key at 6 points fills the cell without crossing into "DATA".
  Rotulo(c, "rllCanhotoChave", "", 3, 28, 244, 14, 0, 6, true);
  Linha(c, "", Shape::Kind::VerticalLine, 250, 0, 54);
  Rotulo(c, "", "DATA", 254, 2, 150, 10, 0, 6, true);
  Rotulo(c, "", "_______ / _______ / __________", 254, 26, 150, 12, 0, 7);
  Linha(c, "", Shape::Kind::VerticalLine, 410, 0, 54);
  Rotulo(c, "", "Identificação e Assinatura do Recebedor", 414, 2, L - 418, 10, 0, 6, true);
}

// ---- Filling ---------------------------------------------------------------------------

void TfrlXDANFSeRLPadraoNacional::RLNFSeBeforePrint() {
  FDetalhar = ConfigGeral().DetalharServico;
  RLNFSe.Title = "NFS-e: " + fpNFSe->Numero;
  TDFeReportFortes::AjustarMargem(RLNFSe, *fpDANFSe);
  rlbBanda08_ItensDetalhado->Visible = FDetalhar;
  rlbBanda09_SubItens->Visible = FDetalhar;
  FItem = 0;
}

void TfrlXDANFSeRLPadraoNacional::Banda01BeforePrint() {
  const TNFSe& nota = *fpNFSe;
  TDFeReportFortes::CarregarLogo(*static_cast<report::Image*>(Controle("rliLogo")), fpDANFSe->LogoNFSe);
  const bool homologacao = nota.Producao == TnfseSimNao::snNao;
  FBandas.L("rllHomologacao").Visible = homologacao;
  Memo& prefeitura = FBandas.M("rlmPrefeitura");
  prefeitura.Clear();
  prefeitura.AddLine("Município: " + nota.infNFSe.xLocEmi + "/" + nota.infNFSe.UFLocEmi);
  prefeitura.AddLine("Ambiente Gerador: " + ambGerParaDescricao(nota.infNFSe.ambGer));
  prefeitura.AddLine(std::string("Tipo Ambiente: ") + (homologacao ? "Homologação" : "Produção"));
}

void TfrlXDANFSeRLPadraoNacional::Banda02BeforePrint() {
  const TNFSe& nota = *fpNFSe;
  FBandas.L("rllNumeroNFSe").Caption = nota.Numero;
  // The NFS-e came into being when the environment processed it (its "dhProc"); a note read
  // without that moment prints its issue date. The DPS line below keeps the DPS's own moment,
  // which a form may give as a date alone. A date the note does not have prints as nothing, not
  // as the zero date.
  const rtl::TDateTime emissao = nota.infNFSe.dhProc > 0 ? nota.infNFSe.dhProc : nota.DataEmissao;
  FBandas.L("rllEmissaoNFSe").Caption = emissao > 0 ? DataBR(emissao, "dd/mm/yyyy hh:nn:ss") : "";
  FBandas.L("rllCompetencia").Caption = nota.Competencia > 0 ? DataBR(nota.Competencia, "dd/mm/yyyy") : "";
  FBandas.L("rllNumeroDPS").Caption = nota.IdentificacaoRps.Numero;
  FBandas.L("rllSerieDPS").Caption = nota.IdentificacaoRps.Serie;
  FBandas.L("rllEmissaoDPS").Caption = nota.DataEmissaoRps > 0 ? DataBR(nota.DataEmissaoRps, "dd/mm/yyyy hh:nn:ss") : "";
  FBandas.L("rllChaveAcesso").Caption = nota.CodigoVerificacao;
  const char* emitente = nota.tpEmit == TtpEmit::tePrestador   ? "Prestador do Serviço"
                         : nota.tpEmit == TtpEmit::teTomador ? "Tomador do Serviço"
                                                             : "Intermediário do Serviço";
  FBandas.L("rllEmitenteNFSe").Caption = emitente;
  FBandas.L("rllSituacao").Caption = cStatParaDescricao(nota.infNFSe.cStat);
  FBandas.L("rllFinalidade").Caption = finNFSeParaDescricao(nota.IBSCBS.finNFSe);
  // The note's own link, else the one the municipality table's template gives its key (the
  // national public consultation), so the fixed text's QR code is there to read.
  std::string link = nota.Link;
  if (link.empty() && fpDANFSe && fpDANFSe->OrvoNFSe()) {
    try {
      link = rtl::Trim(
          fpDANFSe->OrvoNFSe()->LinkNFSe(nota.Numero, nota.CodigoVerificacao, nota.ChaveAcesso, "", nota.infNFSe.ID));
    } catch (const std::exception&) {
      link.clear();  // no provider chosen: no template to fill
    }
  }
  report::Barcode& qr = *static_cast<report::Barcode*>(Controle("imgQRCode"));
  qr.Visible = !link.empty();
  if (qr.Visible) reports::DesenharQRCodeEmBitmap(qr, link, kQRCodeEsquerda, kQRCodeTopo, kQRCodeLado, kQRCodeLado);
}

void TfrlXDANFSeRLPadraoNacional::Banda03BeforePrint() {
  const TNFSe& nota = *fpNFSe;
  const TDadosPessoa& emit = nota.infNFSe.emit;
  FBandas.L("rllEmitNome").Caption = emit.RazaoSocial;
  FBandas.L("rllEmitDocumento").Caption = Documento(emit.Identificacao.Nif, emit.Identificacao.CpfCnpj);
  FBandas.L("rllEmitIM").Caption = emit.Identificacao.InscricaoMunicipal;
  FBandas.L("rllEmitTelefone").Caption = foundation::MascararTelefone(emit.Contato.Telefone);
  FBandas.L("rllEmitEndereco").Caption =
      reports::JuntarPartesPreenchidas({emit.Endereco.Endereco, emit.Endereco.Numero, emit.Endereco.Bairro}, ", ");
  FBandas.L("rllEmitEmail").Caption = emit.Contato.Email;
  FBandas.L("rllEmitMunicipio").Caption = reports::JuntarPartesPreenchidas({emit.Endereco.xMunicipio, emit.Endereco.UF}, "/");
  FBandas.L("rllEmitIBGECEP").Caption =
      nota.Prestador.Endereco.CodigoMunicipio + " / " + foundation::MascararCEP(emit.Endereco.CEP);
  const char* simples = nota.OptanteSN == TOptanteSN::osnNaoOptante   ? "Não Optante"
                        : nota.OptanteSN == TOptanteSN::osnOptanteMEI ? "Optante - Microempreendedor Individual (MEI)"
                                                                      : "Optante - MicroEmpresa EPP";
  FBandas.L("rllEmitSimples").Caption = simples;
  std::string regime = "-";
  if (nota.OptanteSN == TOptanteSN::osnOptanteMEEPP)
    regime = nota.RegimeApuracaoSN == TRegimeApuracaoSN::raFederaisMunicipalpeloSN ? "Federais e Municipal pelo SN"
             : nota.RegimeApuracaoSN == TRegimeApuracaoSN::raFederaisSN           ? "Federais pelo SN"
                                                                                  : "Federais e Municipal fora SN";
  FBandas.L("rllEmitRegimeSN").Caption = regime;
}

void TfrlXDANFSeRLPadraoNacional::Banda04BeforePrint() {
  const TDadosTomador& t = fpNFSe->Tomador;
  FBandas.L("rllTomaNome").Caption = t.RazaoSocial;
  // Parts the note does not have leave no stray commas or slashes.
  FBandas.L("rllTomaEndereco").Caption =
      reports::JuntarPartesPreenchidas({t.Endereco.Endereco, t.Endereco.Numero, t.Endereco.Bairro}, ", ");
  FBandas.L("rllTomaDocumento").Caption = Documento(t.IdentificacaoTomador.Nif, t.IdentificacaoTomador.CpfCnpj);
  FBandas.L("rllTomaIM").Caption = t.IdentificacaoTomador.InscricaoMunicipal;
  FBandas.L("rllTomaEmail").Caption = t.Contato.Email;
  FBandas.L("rllTomaMunicipio").Caption = reports::JuntarPartesPreenchidas({t.Endereco.xMunicipio, t.Endereco.UF}, "/");
  FBandas.L("rllTomaTelefone").Caption = foundation::MascararTelefone(t.Contato.Telefone);
  FBandas.L("rllTomaIBGECEP").Caption = reports::JuntarPartesPreenchidas(
      {t.Endereco.CodigoMunicipio, t.Endereco.CEP.empty() ? std::string() : foundation::MascararCEP(t.Endereco.CEP)}, " / ");
}

namespace {

// An optional party's band: its values cleared, then either the notice alone in a band 20 high,
// or the captions and the values given in a band 120 high. `valores` are, in order: document,
// municipal registration, phone, name, e-mail, address, municipality, IBGE code and CEP.
void AjustarParte(reports::BandasDoFormulario& bandas, Band& banda, const std::string& prefixo, bool presente,
                  const std::vector<std::string>& valores) {
  static const char* const sufixos[] = {"Documento", "IM", "Telefone", "Nome", "Email", "Endereco", "Municipio",
                                        "IBGECEP"};
  for (int i = 0; i < 8; ++i) {
    Label& valor = bandas.L(prefixo + sufixos[i]);
    valor.Caption = presente ? valores[i] : "";
    valor.Visible = presente;
    bandas.L(prefixo + sufixos[i] + "_Titulo").Visible = presente;
  }
  bandas.L(prefixo + "Titulo").Visible = presente;
  bandas.L(prefixo + "Aviso").Visible = !presente;
  banda.Height = presente ? kPartePresente : kParteAusente;
}

}  // namespace

void TfrlXDANFSeRLPadraoNacional::Banda05BeforePrint() {
  const TDadosdaPessoa& d = fpNFSe->IBSCBS.dest;
  const std::string municipio = std::to_string(d.ender.endNac.cMun);
  AjustarParte(FBandas, *rlbBanda05_Destinatario, "rllDest", !d.xNome.empty(),
               {Documento(d.NIF, d.CNPJCPF), d.IM, foundation::MascararTelefone(d.fone), d.xNome, d.email,
                reports::JuntarPartesPreenchidas({d.ender.xLgr, d.ender.nro, d.ender.xBairro}, ", "),
                reports::JuntarPartesPreenchidas({municipio, d.ender.endNac.UF}, "/"),
                municipio + " / " + foundation::MascararCEP(d.ender.endNac.CEP)});
}

void TfrlXDANFSeRLPadraoNacional::Banda06BeforePrint() {
  const TDadosIntermediario& i = fpNFSe->Intermediario;
  AjustarParte(FBandas, *rlbBanda06_Intermediario, "rllInter", !i.RazaoSocial.empty(),
               {Documento(i.Identificacao.Nif, i.Identificacao.CpfCnpj), i.Identificacao.InscricaoMunicipal,
                foundation::MascararTelefone(i.Contato.Telefone), i.RazaoSocial, i.Contato.Email,
                reports::JuntarPartesPreenchidas({i.Endereco.Endereco, i.Endereco.Numero, i.Endereco.Bairro}, ", "),
                reports::JuntarPartesPreenchidas({i.Endereco.xMunicipio, i.Endereco.UF}, "/"),
                i.Endereco.CodigoMunicipio + " / " + foundation::MascararCEP(i.Endereco.CEP)});
}

void TfrlXDANFSeRLPadraoNacional::Banda07BeforePrint() {
  const TNFSe& nota = *fpNFSe;
  const TDadosServico& s = nota.Servico;
  FBandas.M("rlmCodTributacao").Lines = reports::JuntarPartesPreenchidas(
      {s.ItemListaServico, !nota.infNFSe.xTribMun.empty() ? nota.infNFSe.xTribMun : nota.infNFSe.xTribNac}, " - ");
  FBandas.L("rllCodigoNBS").Caption = s.CodigoNBS;
  FBandas.L("rllLocalPrestacao").Caption =
      reports::JuntarPartesPreenchidas({s.MunicipioPrestacaoServico, CodigoBacenParaSiglaPais(s.CodigoPais)}, " / ");
  Memo& descricao = FBandas.M("rlmDescricao");
  descricao.Lines = s.Discriminacao;
  descricao.Visible = !FDetalhar;
  rlbBanda07_ServicoPrestado->AutoExpand = !FDetalhar;
  rlbBanda07_ServicoPrestado->Height = kServicoSemDescricao + (FDetalhar ? 0 : 20);
}

void TfrlXDANFSeRLPadraoNacional::Banda08ItensServicoBeforePrint() {
  const TItemServicoCollectionItem& item = *fpNFSe->Servico.ItemServico[FItem];
  PreencherItemComISS(item);
}

void TfrlXDANFSeRLPadraoNacional::Banda10BeforePrint() {
  const TNFSe& nota = *fpNFSe;
  const TValores& v = nota.Servico.Valores;
  const TtribMun& m = v.tribMun;
  const TValoresNfse& calculados = nota.infNFSe.valores;
  std::string tributacao = "Não Incidência";
  switch (m.tribISSQN) {
    case TtribISSQN::tiOperacaoTributavel: tributacao = "Operação Tributável"; break;
    case TtribISSQN::tiImunidade: tributacao = "Imunidade"; break;
    case TtribISSQN::tiExportacao: tributacao = "Exportação"; break;
    default: break;
  }
  FBandas.L("rllTribISSQN").Caption = tributacao;
  std::string imunidade = "-";
  switch (m.tpImunidade) {
    case TtpImunidade::timImunidade: imunidade = "Imunidade"; break;
    case TtpImunidade::timPatrimonio: imunidade = "Patrimonio"; break;
    case TtpImunidade::timTemplos: imunidade = "Templos"; break;
    case TtpImunidade::timPatrimonioPartidos: imunidade = "Patrimonio Partidos"; break;
    case TtpImunidade::timLivros: imunidade = "Livros"; break;
    case TtpImunidade::timFonogramas: imunidade = "Fonogramas"; break;
    default: break;
  }
  FBandas.L("rllImunidade").Caption = imunidade;
  FBandas.L("rllBaseISSQN").Caption = Montante(calculados.BaseCalculo);
  FBandas.L("rllSuspensao").Caption = m.tpSusp == TtpSusp::tsDecisaoJudicial ? "Decisão Judicial"
                                      : m.tpSusp == TtpSusp::tsProcessoAdm   ? "Processo Administrativo"
                                                                             : "Não";
  FBandas.L("rllDescIncondISSQN").Caption = Montante(v.DescontoIncondicionado);
  FBandas.L("rllAliquota").Caption = Taxa(calculados.Aliquota);
  std::string incidencia = "Nenhum";
  if (!nota.infNFSe.xLocIncid.empty()) {
    incidencia = nota.infNFSe.xLocIncid;
    if (m.cPaisResult > 0) incidencia += " / " + CodigoBacenParaSiglaPais(m.cPaisResult);
  }
  FBandas.L("rllLocalIncidencia").Caption = incidencia;
  FBandas.L("rllProcessoSuspensao").Caption = m.nProcesso.empty() ? "-" : m.nProcesso;
  double deducoes = 0;
  for (int i = 0; i < v.DocDeducao.Count(); ++i) deducoes += v.DocDeducao[i]->vDeducaoReducao;
  FBandas.L("rllDeducoes").Caption = Montante(deducoes != 0 ? deducoes : v.ValorDeducoes);
  FBandas.L("rllRetencaoISSQN").Caption = m.tpRetISSQN == TtpRetISSQN::trRetidoPeloTomador ? "Retido Pelo Tomador"
                                          : m.tpRetISSQN == TtpRetISSQN::trRetidoPeloIntermediario
                                              ? "Retido Pelo Intermediário"
                                              : "Não Retido";
  FBandas.L("rllCalculoBM").Caption = Montante(calculados.vCalcBM);
  FBandas.L("rllISSQNApurado").Caption = Montante(calculados.ValorIss);
  FBandas.L("rllBeneficio").Caption = m.nBM.empty() ? "-" : m.nBM;
  std::string regime = "Nenhum";
  switch (nota.RegimeEspecialTributacao) {
    case TnfseRegimeEspecialTributacao::retMicroempresaMunicipal: regime = "Microempresa Municipal"; break;
    case TnfseRegimeEspecialTributacao::retEstimativa: regime = "Estimativa"; break;
    case TnfseRegimeEspecialTributacao::retSociedadeProfissionais: regime = "Sociedade Profissionais"; break;
    case TnfseRegimeEspecialTributacao::retCooperativa: regime = "Cooperativa"; break;
    case TnfseRegimeEspecialTributacao::retOutros: regime = "Outros"; break;
    case TnfseRegimeEspecialTributacao::retISSQNAutonomos: regime = "Autonomos"; break;
    case TnfseRegimeEspecialTributacao::retNotarioRegistrador: regime = "Notario Registrador"; break;
    default: break;
  }
  FBandas.L("rllRegimeEspecial").Caption = regime;
}

void TfrlXDANFSeRLPadraoNacional::Banda11BeforePrint() {
  const TtribFed& f = fpNFSe->Servico.Valores.tribFed;
  FBandas.L("rllIRRF").Caption = Montante(f.vRetIRRF);
  FBandas.L("rllPIS").Caption = Montante(f.vPis);
  FBandas.L("rllCPRetida").Caption = Montante(f.vRetCP);
  FBandas.L("rllCOFINS").Caption = Montante(f.vCofins);
  FBandas.L("rllCSLLRetida").Caption = Montante(f.vRetCSLL);
  FBandas.L("rllDescricaoRetidas").Caption = tpRetPisCofinsParaDescricao(f.tpRetPisCofins);
}

void TfrlXDANFSeRLPadraoNacional::Banda12BeforePrint() {
  const TNFSe& nota = *fpNFSe;
  const TvaloresIBSCBS& v = nota.infNFSe.IBSCBS.valores;
  const TtotCIBS& t = nota.infNFSe.IBSCBS.totCIBS;
  const TgIBSCBS& grupo = nota.IBSCBS.valores.trib.gIBSCBS;
  const auto numero = [](double valor) { return foundation::FormatarNumeroBrasil(valor); };
  FBandas.L("rllCSTClassTrib").Caption =
      grupo.CST != dfe::TCSTIBSCBS::cstNenhum ? dfe::CSTIBSCBSParaTexto(grupo.CST) + " / " + grupo.cClassTrib : "-";
  const TIBSCBSNfse& incidencia = nota.infNFSe.IBSCBS;
  FBandas.L("rllIndicadorOperacao").Caption =
      !nota.IBSCBS.cIndOp.empty() ? nota.IBSCBS.cIndOp + " / " + std::to_string(incidencia.cLocalidadeIncid) + " / " +
                                        incidencia.xLocalidadeIncid + "/" + incidencia.UFLocalidadeIncid
                                  : "-";
  // What comes off the service value to reach the IBS/CBS base: only a note taxed by IBS/CBS (the
  // DPS's classification or a base the environment computed) has such a base; on any other note
  // its ISS, PIS and COFINS exclude nothing.
  const bool tributadaIBSCBS = grupo.CST != dfe::TCSTIBSCBS::cstNenhum || v.vBC > 0;
  FBandas.L("rllExclusoesBC").Caption =
      tributadaIBSCBS
          ? Montante(nota.Servico.Valores.DescontoIncondicionado + v.vCalcReeRepRes + nota.infNFSe.valores.ValorIss +
                     nota.Servico.Valores.tribFed.vPis + nota.Servico.Valores.tribFed.vCofins)
          : "-";
  FBandas.L("rllBCIBSCBS").Caption = Montante(v.vBC);
  FBandas.L("rllReducaoAliquotas").Caption =
      v.uf.pRedAliqUF + v.mun.pRedAliqMun + v.fed.pRedAliqCBS > 0
          ? numero(v.uf.pRedAliqUF) + "% " + numero(v.mun.pRedAliqMun) + "% " + numero(v.fed.pRedAliqCBS) + "%"
          : "-";
  FBandas.L("rllAliquotasIBS").Caption =
      v.uf.pIBSUF + v.mun.pIBSMun > 0 ? numero(v.uf.pIBSUF) + "% " + numero(v.mun.pIBSMun) + "%" : "-";
  FBandas.L("rllAliqEfetUF").Caption = Taxa(v.uf.pAliqEfetUF);
  FBandas.L("rllAliqEfetMun").Caption = Taxa(v.mun.pAliqEfetMun);
  FBandas.L("rllIBSUF").Caption = Montante(t.gIBS.gIBSUFTot.vIBSUF);
  FBandas.L("rllIBSMun").Caption = Montante(t.gIBS.gIBSMunTot.vIBSMun);
  FBandas.L("rllIBSTotal").Caption = Montante(t.gIBS.vIBSTot);
  FBandas.L("rllAliquotaCBS").Caption = Taxa(v.fed.pCBS);
  FBandas.L("rllAliqEfetCBS").Caption = Taxa(v.fed.pAliqEfetCBS);
  FBandas.L("rllCBS").Caption = Montante(t.gCBS.vCBS);
}

void TfrlXDANFSeRLPadraoNacional::Banda13BeforePrint() {
  const TNFSe& nota = *fpNFSe;
  const TValores& v = nota.Servico.Valores;
  const TtotCIBS& t = nota.infNFSe.IBSCBS.totCIBS;
  FBandas.L("rllValorServico").Caption = Montante(v.ValorServicos);
  FBandas.L("rllDescIncondicionado").Caption = Montante(v.DescontoIncondicionado);
  FBandas.L("rllDescCondicionado").Caption = Montante(v.DescontoCondicionado);
  FBandas.L("rllTotalRetencoes").Caption = Montante(nota.infNFSe.valores.vTotalRet);
  FBandas.L("rllValorLiquido").Caption = Montante(nota.infNFSe.valores.ValorLiquidoNfse);
  FBandas.L("rllTotalIBSCBS").Caption = Montante(t.gIBS.vIBSTot + t.gCBS.vCBS);
  // The net value of the note (after its withholdings) with the IBS and CBS on top.
  FBandas.L("rllValorLiquidoIBSCBS").Caption = "R$ " + foundation::FormatarNumeroBrasil(
                                                           nota.infNFSe.valores.ValorLiquidoNfse + t.gIBS.vIBSTot + t.gCBS.vCBS);
}

void TfrlXDANFSeRLPadraoNacional::Banda14BeforePrint() {
  TOrvoNFSeXDANFSeRL& danfse = *fpDANFSe;
  const TNFSe& nota = *fpNFSe;
  Memo& dados = FBandas.M("rlmDadosAdicionais");
  dados.Clear();
  if (!nota.Servico.CodigoNBS.empty()) dados.AddLine("NBS: " + nota.Servico.CodigoNBS);
  if (!danfse.OutrasInformacaoesImp.empty()) dados.AddLine(ComQuebras(danfse.OutrasInformacaoesImp));
  if (!nota.OutrasInformacoes.empty()) dados.AddLine(ComQuebras(nota.OutrasInformacoes));
  if (!nota.InformacoesComplementares.empty()) dados.AddLine(ComQuebras(nota.InformacoesComplementares));
  const TtotTrib& tt = nota.Servico.Valores.totTrib;
  if (tt.vTotTribFed > 0 || tt.vTotTribEst > 0 || tt.vTotTribMun > 0)
    dados.AddLine(std::string("Totais Aproximados dos Tributos cfe. Lei n. 12.741/2012:") +
                  " Federais: R$ " + foundation::FormatarNumeroBrasil(tt.vTotTribFed) +
                  " Estaduais: R$ " + foundation::FormatarNumeroBrasil(tt.vTotTribEst) +
                  " Municipais: R$ " + foundation::FormatarNumeroBrasil(tt.vTotTribMun));
  Memo& aviso = FBandas.M("rllMsgTeste");
  // The note's own environment is its header's red mark (rllHomologacao): the remarks' notice is
  // the printer's.
  AjustarAviso(aviso, danfse, nota, false);
  // The band as tall as its remarks and notice.
  rlbBanda14_InformacoesComplementares->Height = std::max(30.0, reports::Empilhar({&dados, &aviso}, 16) + 3);
}

void TfrlXDANFSeRLPadraoNacional::Banda16BeforePrint() {
  LinhaDeImpressao(FBandas.L("rllDataHoraImpressao"), FBandas.L("rllSistema"), *fpDANFSe);
}

void TfrlXDANFSeRLPadraoNacional::CanhotoBeforePrint() {
  FBandas.L("rllCanhotoNumero").Caption = fpNFSe->Numero;
  FBandas.L("rllCanhotoChave").Caption = fpNFSe->CodigoVerificacao;
}

}  // namespace orvo::nfse
