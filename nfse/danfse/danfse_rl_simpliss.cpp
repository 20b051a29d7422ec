// nfse/danfse/danfse_rl_simpliss.cpp
#include "nfse/danfse/danfse_rl_simpliss.h"

#include <algorithm>

#include "foundation/documents/mascaras.h"
#include "foundation/util_math.h"
#include "nfse/danfse/danfse_rl_campos.h"
#include "nfse/model/nfse_classes.h"
#include "nfse/nfse_provider.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/format.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::nfse {

using namespace campos_danfse;

// The width between the margins of an A4 sheet at the form's own margins (6 and 5,1 mm).
static constexpr double kLarguraSimplISS = 751;
// The block of values and codes with and without the construction lines.
static constexpr double kISSQNComObra = 272;
static constexpr double kISSQNSemObra = 240;


TfrlXDANFSeRLSimplISS::TfrlXDANFSeRLSimplISS() {
  IniciarRelatorio(5.1);
  CriarCabecalho();
  CriarPrestador();
  CriarTomador();
  CriarItens();
  CriarISSQN();
  CriarOutrasInformacoes();
  CriarCanhoto();

  LigarBandas();
  rlbHeaderItens->BeforePrint = [this](Band&, bool&) { rlbHeaderItensBeforePrint(); };
}

// ---- The bands ---------------------------------------------------------------------------

void TfrlXDANFSeRLSimplISS::CriarCabecalho() {
  const double L = kLarguraSimplISS;
  Band& b = *(rlbCabecalho = &FBandas.Nova(BandType::Header, "rlbCabecalho", 110));
  b.Borders.SetAll(true);
  NovaImagem(b, "rliLogo", 4, 4, 110, 70);
  Memo& prefeitura = Memorando(b, "rlmPrefeitura", 118, 4, 440, 50, 0, 11, true);
  prefeitura.Alignment = Alignment::Center;
  Rotulo(b, "rllTitulo", "NOTA FISCAL DE SERVIÇOS ELETRÔNICA - NFS-E", 118, 58, 440, 16, 0, 10, true,
         Alignment::Center);

  Linha(b, "", Shape::Kind::VerticalLine, 562, 0, 92);
  Celula(b, "rllNumNF0", "Número da Nota Fiscal", 562, 0, L - 562, Alignment::Center, 10);
  Linha(b, "", Shape::Kind::HorizontalLine, 562, 30, L - 562);
  Campo(b, "rllSerie", "Série:", 566, 33, 64, L - 634);
  Campo(b, "rllEmissao", "Data Emissão:", 566, 47, 64, L - 634);
  // The code has the room down to the line under it: one too long for a line goes on two.
  Rotulo(b, "rllCodVerificacao_Titulo", "Certificação:", 566, 61, 64, 12, 0, 7, true);
  Memorando(b, "rllCodVerificacao", 630, 61, L - 634, 30, 0, 8).WordWrap = false;
  Linha(b, "", Shape::Kind::HorizontalLine, 0, 92, L);
  Rotulo(b, "rllTituloPrestador", "DADOS DO PRESTADOR", 0, 95, L, 13, 0, 9, true, Alignment::Center);
}

void TfrlXDANFSeRLSimplISS::CriarPrestador() {
  const double L = kLarguraSimplISS;
  Band& b = *(rlbPrestador = &FBandas.Nova(BandType::Title, "rlbPrestador", 80));
  b.Borders.SetAll(true);
  Campo(b, "rllPrestNome", "Nome/Razão Social:", 4, 3, 90, L - 98);
  Campo(b, "rllPrestNomeFantasia", "Nome Fantasia:", 4, 17, 90, L - 98);
  Campo(b, "rllPrestCNPJ", "CPF/CNPJ:", 4, 31, 90, 160);
  Campo(b, "rllPrestInscMunicipal", "Insc. Municipal:", 260, 31, 76, 150);
  Campo(b, "rllPrestInscEstadual", "Insc. Estadual:", 490, 31, 72, L - 566);
  Campo(b, "rllPrestEndereco", "Endereço:", 4, 45, 90, 400);
  Campo(b, "rllPrestComplemento", "Compl.:", 500, 45, 40, L - 544);
  Campo(b, "rllPrestMunicipio", "Município:", 4, 59, 90, 200);
  Campo(b, "rllPrestUF", "UF:", 300, 59, 20, 30);
  Campo(b, "rllPrestTelefone", "Telefone:", 356, 59, 46, 110);
  Campo(b, "rllPrestEmail", "E-mail:", 516, 59, 36, L - 556);
}

void TfrlXDANFSeRLSimplISS::CriarTomador() {
  const double L = kLarguraSimplISS;
  Band& b = *(rlbTomador = &FBandas.Nova(BandType::Title, "rlbTomador", 82));
  b.Borders.SetAll(true);
  Rotulo(b, "rllTituloTomador", "DADOS DO TOMADOR", 0, 3, L, 13, 0, 9, true, Alignment::Center);
  Campo(b, "rllTomaNome", "Nome/Razão Social:", 4, 18, 90, L - 98);
  Campo(b, "rllTomaCNPJ", "CPF/CNPJ:", 4, 32, 90, 160);
  FBandas.L("rllTomaCNPJ_Titulo").Name = "lbIdentificacao";
  Campo(b, "rllTomaInscMunicipal", "Insc. Municipal:", 260, 32, 76, 150);
  Campo(b, "rllTomaInscEstadual", "Insc. Estadual:", 490, 32, 72, L - 566);
  Campo(b, "rllTomaEndereco", "Endereço:", 4, 46, 90, 400);
  Campo(b, "rllTomaComplemento", "Compl.:", 500, 46, 40, L - 544);
  Campo(b, "rllTomaMunicipio", "Município:", 4, 60, 90, 200);
  Campo(b, "rllTomaUF", "UF:", 300, 60, 20, 30);
  Campo(b, "rllTomaTelefone", "Telefone:", 356, 60, 46, 110);
  Campo(b, "rllTomaEmail", "E-mail:", 516, 60, 36, L - 556);
}

void TfrlXDANFSeRLSimplISS::CriarItens() {
  const double L = kLarguraSimplISS;
  // The description and the notice always print here, on every page.
  Band& h = *(rlbHeaderItens = &FBandas.Nova(BandType::ColumnHeader, "rlbHeaderItens", 40));
  h.AutoExpand = true;
  h.Borders.SetAll(true);
  Rotulo(h, "rllTituloDiscriminacao", "DISCRIMINAÇÃO DO SERVIÇO", 0, 3, L, 13, 0, 9, true, Alignment::Center);
  Memo& descricao = Memorando(h, "rlmDescricao", 4, 18, L - 8, 14, 0, 8);
  descricao.AutoSize = true;
  NovoAviso(h, "rllMsgTeste", 4, 34, L - 8);

  Band& d = *(rlbHeaderItensDetalhado = &FBandas.Nova(BandType::ColumnHeader, "rlbHeaderItensDetalhado", 16));
  d.Borders.SetAll(true);
  Rotulo(d, "", "Item", 4, 2, 390, 12, 0, 7, true);
  Rotulo(d, "", "Tributável", 400, 2, 60, 12, 0, 7, true, Alignment::Center);
  Rotulo(d, "", "Qtde", 466, 2, 80, 12, 0, 7, true, Alignment::Right);
  Rotulo(d, "", "Vl.Unitário R$", 552, 2, 94, 12, 0, 7, true, Alignment::Right);
  Rotulo(d, "", "Total R$", 652, 2, L - 656, 12, 0, 7, true, Alignment::Right);

  Band& s = NovaBandaDeItens(subItens, rlbItensServico);
  Memo& item = Memorando(s, "txtServicoDescricao", 4, 1, 390, 12, 0, 7);
  item.AutoSize = true;
  Rotulo(s, "txtTributavel", "", 400, 1, 60, 12, 0, 7, false, Alignment::Center);
  Rotulo(s, "txtQuantidade", "", 466, 1, 80, 12, 0, 7, false, Alignment::Right);
  Rotulo(s, "txtValorUnitario", "", 552, 1, 94, 12, 0, 7, false, Alignment::Right);
  Rotulo(s, "txtValorTotal", "", 652, 1, L - 656, 12, 0, 7, false, Alignment::Right);
}

void TfrlXDANFSeRLSimplISS::CriarISSQN() {
  const double L = kLarguraSimplISS;
  const double meio = 374;
  Band& b = *(rlbISSQN = &FBandas.Nova(BandType::Summary, "rlbISSQN", kISSQNSemObra));
  b.Borders.SetAll(true);
  // The values: the note's totals on the left, the taxes on the right.
  Linha(b, "", Shape::Kind::VerticalLine, meio, 0, 101);
  const char* esquerda[][2] = {{"rllValorTributavel", "Valor Tributável"},
                               {"rllValorNaoTributavel", "Valor não Tributável"},
                               {"rllValorBruto", "VALOR BRUTO DA NOTA"},
                               {"rllValorDeducoes", "Valor Total Deduções"},
                               {"rllDescIncondicionado", "Desconto Incondicionado"},
                               {"rllDescCondicionado", "Desconto Condicionado"},
                               {"rllOutrasRetencoes", "Outras Retenções"},
                               {"rllValorLiquido", "VALOR LÍQUIDO DA NOTA"}};
  const char* direita[][2] = {{"rllBaseCalc", "Base de Cálculo"}, {"rllAliquota", "Alíquota"},
                              {"rllValorISS", "Valor do ISS"},    {"rllValorPIS", "PIS (R$)"},
                              {"rllValorCOFINS", "COFINS (R$)"},  {"rllValorINSS", "INSS (R$)"},
                              {"rllValorIR", "IR (R$)"},          {"rllValorCSLL", "CSLL (R$)"}};
  for (int i = 0; i < 8; ++i) {
    Valor(b, esquerda[i][0], esquerda[i][1], 0, 3 + 12 * i, meio - 4);
    Valor(b, direita[i][0], direita[i][1], meio + 4, 3 + 12 * i, L - meio - 4);
  }

  // The note's other data in three columns.
  Linha(b, "", Shape::Kind::HorizontalLine, 0, 101, L);
  const double c2 = 254, c3 = 504;
  Campo(b, "rllCompetencia", "Mês de Competência:", 4, 104, 116, 126);
  Campo(b, "rllRecolhimento", "Recolhimento:", c2, 104, 96, 150);
  Campo(b, "rllIncentivador", "Incentivador Cultural:", c3, 104, 100, L - c3 - 104);
  Campo(b, "rllCNAE", "CNAE:", 4, 118, 116, 126);
  Campo(b, "rllLocalRecolhimento", "Local Recolhimento:", c2, 118, 96, 150);
  Campo(b, "rllTributacao", "Tributação:", c3, 118, 100, L - c3 - 104);
  Campo(b, "rllOpcaoSimples", "Opção Simples Nacional:", 4, 132, 116, 126);
  Campo(b, "rllNaturezaOperacao", "Nat.Operação:", c2, 132, 96, 150);
  Campo(b, "rllNFSeSubstituida", "NFSe Substituída:", c3, 132, 100, L - c3 - 104);
  Campo(b, "rllNumeroRps", "Nº RPS:", 4, 146, 116, 126);
  Campo(b, "rllSerieRps", "Série RPS:", c2, 146, 96, 150);
  Campo(b, "rllDataGeracao", "Data Geração:", c3, 146, 100, L - c3 - 104);
  Campo(b, "rllImpressao", "Impresso em", 4, 160, 116, 380);
  Rotulo(b, "rllPagina_Titulo", "Página", c3, 160, 100, 12, 0, 7, true);
  report::SystemInfo& pagina = b.Add<report::SystemInfo>("rlsPagina");
  pagina.Info = report::SystemInfo::Kind::PageOfPages;
  pagina.Left = c3 + 100, pagina.Top = 160, pagina.Width = L - c3 - 104, pagina.Height = 12;
  pagina.Font.Size = 8;
  Rotulo(b, "rllSistema", "", 4, 174, L - 8, 12, 0, 7);

  // The construction lines, between the data and the service codes when they show.
  Linha(b, "rlsLinhaConstCivil", Shape::Kind::HorizontalLine, 0, 188, L);
  Rotulo(b, "rllTituloConstCivil", "DETALHAMENTO ESPECIFICO DA CONSTRUÇÃO CIVIL", 4, 192, L - 8, 12, 0, 8, true,
         Alignment::Center);
  Campo(b, "rllCodigoObra", "Código da Obra:", 4, 206, 80, 280);
  Campo(b, "rllCodigoArt", "Código ART:", 380, 206, 60, L - 444);

  Linha(b, "rlsLinhaEnquadramento", Shape::Kind::HorizontalLine, 0, 188, L);
  Rotulo(b, "rllTituloEnquadramento", "ENQUADRAMENTO DO SERVIÇO", 0, 191, L, 12, 0, 8, true, Alignment::Center);
  Rotulo(b, "rllTituloCodServico", "OUTRAS INFORMAÇÕES", 4, 205, 120, 12, 0, 7, true);
  Memorando(b, "rlmCodServico", 126, 205, L - 130, 12, 0, 7);
}

void TfrlXDANFSeRLSimplISS::CriarOutrasInformacoes() {
  const double L = kLarguraSimplISS;
  Band& b = *(rbOutrasInformacoes = &FBandas.Nova(BandType::Summary, "rbOutrasInformacoes", 30));
  b.AutoExpand = true;
  b.Borders.SetAll(true);
  Rotulo(b, "rllTituloOutrasInformacoes", "Observações:", 4, 3, 300, 12, 0, 8, true);
  Memo& dados = Memorando(b, "rlmDadosAdicionais", 4, 16, L - 8, 12, 0, 8);
  dados.AutoSize = true;
  NovoQRCode(b);
}

void TfrlXDANFSeRLSimplISS::CriarCanhoto() {
  const double L = kLarguraSimplISS;
  Band& b = *(rlbCanhoto = &FBandas.Nova(BandType::Summary, "rlbCanhoto", 66));
  b.Borders.SetAll(true);
  Rotulo(b, "rllRecebemos", "Recebi(emos) de", 4, 4, 80, 12, 0, 7);
  Rotulo(b, "rllPrestNomeEnt", "", 84, 4, 520, 12, 0, 7, true);
  Rotulo(b, "rllServicosConstantes", "os serviços constantes da Nota Fiscal de Serviço Eletrônica.", 4, 16, 600, 12,
         0, 7);
  Linha(b, "", Shape::Kind::HorizontalLine, 0, 30, 610);
  Rotulo(b, "", "_______ / _______ / __________", 4, 36, 150, 12, 0, 7);
  Rotulo(b, "", "Data", 4, 50, 150, 10, 0, 6, true, Alignment::Center);
  Linha(b, "", Shape::Kind::VerticalLine, 160, 30, 36);
  Linha(b, "", Shape::Kind::HorizontalLine, 200, 48, 360);
  Rotulo(b, "", "Assinatura do Recebedor", 200, 50, 360, 10, 0, 6, true, Alignment::Center);
  Linha(b, "", Shape::Kind::VerticalLine, 610, 0, 66);
  Rotulo(b, "", "NÚMERO DA NOTA FISCAL", 614, 4, L - 618, 12, 0, 7, true, Alignment::Center);
  Rotulo(b, "rllNumNF0Ent", "", 614, 18, L - 618, 16, 0, 10, true, Alignment::Center);
  Rotulo(b, "", "Certificação", 614, 36, L - 618, 12, 0, 7, true, Alignment::Center);
  Memo& codigo = Memorando(b, "rllCodVerificacaoEnt", 614, 49, L - 618, 16, 0, 8);
  codigo.WordWrap = false;
  codigo.Alignment = Alignment::Center;
}

// ---- Filling ---------------------------------------------------------------------------

void TfrlXDANFSeRLSimplISS::RLNFSeBeforePrint() {
  // The DANFSe itself decides whether the items print; the description always prints.
  IniciarNota(fpDANFSe->DetalharServico, *rlbHeaderItensDetalhado, *subItens, nullptr);
  FItem = 0;
}

void TfrlXDANFSeRLSimplISS::rlbCabecalhoBeforePrint() {
  TOrvoNFSeXDANFSeRL& danfse = *fpDANFSe;
  const TNFSe& nota = *fpNFSe;
  PreencherPrefeitura(9, 15, 580, 60);

  FBandas.L("rllNumNF0").Caption = NumeroOnzeDigitos(nota.Numero);
  FBandas.L("rllSerie").Caption = "E";
  FBandas.L("rllEmissao").Caption = DataBR(nota.DataEmissao, "dd/mm/yyyy hh:nn");
  Memo& codigo = FBandas.M("rllCodVerificacao");
  if (FTamanhoDoCodigo == 0) FTamanhoDoCodigo = codigo.Font.Size;  // every page's heading alike
  reports::CodigoNaCaixa(codigo, nota.CodigoVerificacao, FTamanhoDoCodigo);
  // Fields of the values block, printed later.
  FBandas.L("rllCompetencia").Caption =
      nota.Competencia > 0 ? DataBR(nota.Competencia, danfse.DataCompetenciaCompleta ? "dd/mm/yyyy" : "mm/yyyy") : "";
  FBandas.L("rllNumeroRps").Caption = nota.IdentificacaoRps.Numero;
  FBandas.L("rllNFSeSubstituida").Caption = nota.NfseSubstituida;
  FBandas.L("rllLocalRecolhimento").Caption = nota.Servico.MunicipioPrestacaoServico;
}

void TfrlXDANFSeRLSimplISS::rlbPrestadorBeforePrint() {
  const TPrestadorConfig& p = fpDANFSe->Prestador();
  const TNFSe& nota = *fpNFSe;
  FBandas.L("rllPrestNome").Caption = p.RazaoSocial;
  FBandas.L("rllPrestNomeFantasia").Caption = p.NomeFantasia;
  FBandas.L("rllPrestCNPJ").Caption = foundation::MascararCNPJouCPF(p.CNPJ);
  FBandas.L("rllPrestInscMunicipal").Caption = p.InscricaoMunicipal;
  FBandas.L("rllPrestInscEstadual").Caption = p.InscricaoEstadual;
  const std::string numero = rtl::Trim(p.Numero);
  FBandas.L("rllPrestEndereco").Caption = rtl::Trim(p.Endereco) + (numero.empty() ? "" : ", " + numero) + " " +
                                          rtl::Trim(p.Bairro) + " - " +
                                          (p.CEP.empty() ? "" : " CEP: " + foundation::MascararCEP(p.CEP));
  FBandas.L("rllPrestComplemento").Caption = p.Complemento;
  FBandas.L("rllPrestMunicipio").Caption = p.Municipio;
  FBandas.L("rllPrestUF").Caption = p.UF;
  FBandas.L("rllPrestTelefone").Caption = foundation::MascararTelefone(p.Fone);
  FBandas.L("rllPrestEmail").Caption = p.EMail;

  // The stub.
  PreencherCanhoto(p.RazaoSocial);
  Memo& codigoEnt = FBandas.M("rllCodVerificacaoEnt");
  if (FTamanhoDoCodigoEnt == 0) FTamanhoDoCodigoEnt = codigoEnt.Font.Size;
  reports::CodigoNaCaixa(codigoEnt, nota.CodigoVerificacao, FTamanhoDoCodigoEnt);
}

void TfrlXDANFSeRLSimplISS::rlbTomadorBeforePrint() {
  TOrvoNFSeXDANFSeRL& danfse = *fpDANFSe;
  const TNFSe& nota = *fpNFSe;
  PreencherTomador();
  // Always the domestic form of the address, a foreign taker's too.
  const TTomadorConfig& t = danfse.Tomador();
  const TEndereco& e = nota.Tomador.Endereco;
  FBandas.L("rllTomaEndereco").Caption =
      e.Endereco.empty() ? t.Endereco + " - CEP: " + foundation::MascararCEP(e.CEP)
                         : rtl::Trim(e.Endereco) + ", " + e.Numero + " - " + e.Bairro +
                               " - CEP: " + foundation::MascararCEP(e.CEP);
  AjustarAviso(FBandas.M("rllMsgTeste"), danfse, nota);
}

void TfrlXDANFSeRLSimplISS::rlbHeaderItensBeforePrint() {
  Memo& descricao = FBandas.M("rlmDescricao");
  descricao.Lines = fpNFSe->Servico.Discriminacao;
  reports::Empilhar({&descricao, &FBandas.M("rllMsgTeste")}, 18);
}

void TfrlXDANFSeRLSimplISS::rlbItensServicoBeforePrint() {
  const TItemServicoCollectionItem& item = ItemComTotal(FItem);
  PreencherItem(item);
  FBandas.L("txtTributavel").Caption = item.Tributavel == TnfseSimNao::snSim ? "Sim" : "Não";
}

void TfrlXDANFSeRLSimplISS::rlbISSQNBeforePrint() {
  TOrvoNFSeXDANFSeRL& danfse = *fpDANFSe;
  const TNFSe& nota = *fpNFSe;
  const TValores& v = nota.Servico.Valores;
  IOrvoNFSeXProvider* provedor = Provedor();
  FBandas.L("rllValorTributavel").Caption = DinheiroBR(v.BaseCalculo);
  FBandas.L("rllValorNaoTributavel").Caption = "0,00";
  FBandas.L("rllValorBruto").Caption = DinheiroBR(v.ValorServicos);
  FBandas.L("rllValorDeducoes").Caption = DinheiroBR(v.ValorDeducoes);
  FBandas.L("rllDescIncondicionado").Caption = DinheiroBR(v.DescontoIncondicionado);
  FBandas.L("rllDescCondicionado").Caption = DinheiroBR(v.DescontoCondicionado);
  FBandas.L("rllOutrasRetencoes").Caption = DinheiroBR(v.OutrasRetencoes);
  FBandas.L("rllValorLiquido").Caption = DinheiroBR(v.ValorLiquidoNfse);
  FBandas.L("rllBaseCalc").Caption = DinheiroBR(v.BaseCalculo);
  FBandas.L("rllAliquota").Caption = danfse.FormatarAliquota(v.Aliquota);
  FBandas.L("rllValorISS").Caption = DinheiroBR(v.ValorIss);
  FBandas.L("rllValorPIS").Caption = DinheiroBR(v.ValorPis);
  FBandas.L("rllValorCOFINS").Caption = DinheiroBR(v.ValorCofins);
  FBandas.L("rllValorINSS").Caption = DinheiroBR(v.ValorInss);
  FBandas.L("rllValorIR").Caption = DinheiroBR(v.ValorIr);
  FBandas.L("rllValorCSLL").Caption = DinheiroBR(v.ValorCsll);

  std::string recolhimento;
  switch (v.IssRetido) {
    case TnfseSituacaoTributaria::stRetencao: recolhimento = "Com Retenção"; break;
    case TnfseSituacaoTributaria::stNormal: recolhimento = "Sem Retenção"; break;
    case TnfseSituacaoTributaria::stSubstituicao: recolhimento = "Substituição"; break;
    default: break;
  }
  FBandas.L("rllRecolhimento").Caption = recolhimento;
  FBandas.L("rllIncentivador").Caption = provedor ? provedor->SimNaoDescricao(nota.IncentivadorCultural) : "";
  FBandas.L("rllCNAE").Caption = nota.Servico.CodigoCnae;
  FBandas.L("rllTributacao").Caption =
      provedor ? provedor->RegimeEspecialTributacaoDescricao(nota.RegimeEspecialTributacao) : "";
  FBandas.L("rllOpcaoSimples").Caption = provedor ? provedor->SimNaoDescricao(nota.OptanteSimplesNacional) : "";
  const std::string natureza = provedor ? provedor->NaturezaOperacaoDescricao(nota.NaturezaOperacao) : "";
  FBandas.L("rllNaturezaOperacao").Caption = natureza;
  FBandas.L("rllNaturezaOperacao_Titulo").Visible = !natureza.empty();
  FBandas.L("rllSerieRps").Caption = "";
  FBandas.L("rllDataGeracao").Caption = DataBR(nota.DataEmissao, "dd/mm/yyyy hh:nn");
  const std::string agora = DataBR(rtl::Now(), "dd/mm/yyyy hh:nn");
  FBandas.L("rllImpressao").Caption =
      danfse.Usuario.empty() ? agora : rtl::Format("%s   USUÁRIO: %s", {agora, danfse.Usuario});
  FBandas.L("rllSistema").Caption =
      danfse.Sistema.empty() ? "" : rtl::Format("Desenvolvido por %s %s", {danfse.Sistema, danfse.Site});

  // The construction lines push the service codes down.
  const bool obra = PreencherObra();
  Controle("rlsLinhaConstCivil")->Visible = obra;
  const double desvio = obra ? kISSQNComObra - kISSQNSemObra : 0;
  Controle("rlsLinhaEnquadramento")->Top = 188 + desvio;
  FBandas.L("rllTituloEnquadramento").Top = 191 + desvio;
  Label& titulo = FBandas.L("rllTituloCodServico");
  Memo& codigos = FBandas.M("rlmCodServico");
  titulo.Top = codigos.Top = 205 + desvio;
  rlbISSQN->Height = obra ? kISSQNComObra : kISSQNSemObra;

  // The service codes, or the activity alone.
  const TDadosServico& s = nota.Servico;
  codigos.Clear();
  codigos.Height = 12;
  titulo.Caption = "OUTRAS INFORMAÇÕES";
  titulo.Visible = false;
  if (!s.xItemListaServico.empty()) {
    titulo.Visible = true;
    if (!danfse.Atividade.empty()) codigos.AddLine("Atividade: " + danfse.Atividade);
    codigos.AddLine(s.ItemListaServico + " - " + s.xItemListaServico);
    codigos.Height = static_cast<int>(codigos.Height * 2.5);
  } else if (!danfse.Atividade.empty()) {
    titulo.Visible = true;
    titulo.Caption = "Atividade:";
    codigos.AddLine(danfse.Atividade);
  }
}

void TfrlXDANFSeRLSimplISS::rbOutrasInformacoesBeforePrint() {
  TOrvoNFSeXDANFSeRL& danfse = *fpDANFSe;
  const TNFSe& nota = *fpNFSe;
  Memo& dados = FBandas.M("rlmDadosAdicionais");
  dados.Clear();
  AcrescentarObservacoes(dados, true);

  report::Barcode& qr = *static_cast<report::Barcode*>(Controle("imgQRCode"));
  const bool link = !nota.Link.empty();
  qr.Visible = link;
  dados.Width = link ? 643 : kLarguraSimplISS - 8;
  // The band as tall as its remarks, and the QR code beside them.
  rbOutrasInformacoes->Height =
      std::max(link ? kQRCodeTopo + kQRCodeLado + 3 : 30.0, reports::Empilhar({&dados}, 16) + 3);
  if (link) reports::DesenharQRCodeEmBitmap(qr, nota.Link, kQRCodeEsquerda, kQRCodeTopo, kQRCodeLado, kQRCodeLado);
  rlbCanhoto->Visible = danfse.ImprimeCanhoto;
}

}  // namespace orvo::nfse
