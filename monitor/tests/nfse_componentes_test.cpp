// The two NFS-e components side by side: an RPS the multi-provider component writes for a
// municipality (its provider chosen from a municipality table, as a shop's is) is loaded by the older
// component's note list of a shop of the same municipality (its provider from the city list and the
// provider file), whose reader fills the same note. Neither library may include the other, so this
// test sits above both.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "nfse/nfse_notas_fiscais.h"
#include "nfse/orvo_nfsex.h"
#include "nfse/providers/registro/nfse_catalogo_dos_testes_test_support.h"
#include "nfse_legacy/componente/pnfs_componente.h"
#include "nfse_legacy/model/pnfs_nfse.h"
#include "nfse_legacy/notas/pnfs_notas_fiscais.h"
#include "platform/rtl/date_time.h"
#include "tests/support/test_support.h"

namespace orvo {
namespace {

namespace legado = orvo::nfse_legacy;
namespace atual = orvo::nfse;

constexpr int kComponentesMunicipio = 3550308;

// One provider-version of a municipality, named alike in both components' tables, and what the older
// note holds of the RPS written in its layout.
struct TCasoComponentes {
  const char* provedor;  // the provider's name in both components' tables
  const char* versao;    // the multi-provider table's layout version
  bool dataHora;         // the older note's issue date keeps the time (1.00) or the date only (2.0x)
  const char* competencia;  // the competence as the older reader keeps it ("" when the RPS has none)
  bool issRetido;
  // What the older note holds where the layout or the older reader's provider rule differs from the
  // note written: the rate for the note's 3 %, the withheld ISS for its 42.00 (when withheld), the
  // exigibility for its "isenção".
  double aliquota = 3;
  double valorIssRetido = 42;
  legado::TnfseExigibilidadeISS exigibilidade = legado::exiIsencao;
};

// The note the shop issues: every group the two readers share filled.
void PreencherNotaComponentes(atual::TNFSe& n, bool issRetido) {
  n.IdentificacaoRps.Numero = "315";
  n.IdentificacaoRps.Serie = "C";
  n.IdentificacaoRps.Tipo = atual::TTipoRPS::trRPS;
  n.DataEmissao = rtl::EncodeDateTime(2026, 11, 23, 14, 5, 9, 0);
  n.Competencia = rtl::EncodeDate(2026, 11, 1);
  n.NaturezaOperacao = atual::TnfseNaturezaOperacao::no1;
  n.OptanteSimplesNacional = atual::TnfseSimNao::snNao;
  n.IncentivadorCultural = atual::TnfseSimNao::snNao;

  atual::TValores& v = n.Servico.Valores;
  v.ValorServicos = 1500;
  v.ValorDeducoes = 100;
  v.ValorPis = 9.75;
  v.ValorCofins = 45;
  v.ValorInss = 16.5;
  v.ValorIr = 22.5;
  v.ValorCsll = 15;
  v.OutrasRetencoes = 3.25;
  v.Aliquota = 3;
  v.ValorIss = 42;
  v.BaseCalculo = 1400;
  v.ValorLiquidoNfse = 1388;
  v.DescontoIncondicionado = 6;
  v.DescontoCondicionado = 4;
  v.IssRetido = issRetido ? atual::TnfseSituacaoTributaria::stRetencao : atual::TnfseSituacaoTributaria::stNormal;
  if (issRetido) v.ValorIssRetido = 42;
  n.Servico.ResponsavelRetencao = atual::TnfseResponsavelRetencao::rtTomador;
  n.Servico.ItemListaServico = "01.07";
  n.Servico.CodigoCnae = "6201501";
  n.Servico.CodigoTributacaoMunicipio = "010701";
  n.Servico.Discriminacao = "Manutencao de sistemas";
  n.Servico.CodigoMunicipio = "3550308";
  n.Servico.ExigibilidadeISS = atual::TnfseExigibilidadeISS::exiIsencao;
  n.Servico.MunicipioIncidencia = 3550308;

  n.Prestador.IdentificacaoPrestador.CpfCnpj = "11222333000181";
  n.Prestador.IdentificacaoPrestador.InscricaoMunicipal = "123456";

  n.Tomador.IdentificacaoTomador.CpfCnpj = "11444777000161";
  n.Tomador.IdentificacaoTomador.InscricaoMunicipal = "778899";
  n.Tomador.RazaoSocial = "Comercial Tomadora Ltda";
  n.Tomador.Endereco.Endereco = "Rua Augusta";
  n.Tomador.Endereco.Numero = "250";
  n.Tomador.Endereco.Complemento = "Loja 3";
  n.Tomador.Endereco.Bairro = "Consolacao";
  n.Tomador.Endereco.CodigoMunicipio = "3550308";
  n.Tomador.Endereco.UF = "SP";
  n.Tomador.Endereco.CEP = "01305000";
  n.Tomador.Contato.Telefone = "1132145678";
  n.Tomador.Contato.Email = "fiscal@tomadora.com.br";
}

class NFSeEntreComponentes : public ::testing::Test {
 protected:
  // The RPS the multi-provider component writes for the note, its provider the one the table gives
  // the municipality.
  std::string RpsDoComponente(const TCasoComponentes& c,
                              const std::function<void(atual::TNFSe&)>& completar = {}) {
    atual::TOrvoNFSeX nfse;
    Configurar(nfse, c);
    atual::TNotaFiscal& nota = *nfse.NotasFiscais().New();
    PreencherNotaComponentes(nota.NFSe(), c.issRetido);
    if (completar) completar(nota.NFSe());
    return nota.GerarXML();
  }
  // The multi-provider component of a shop of the municipality, its provider the one the table gives.
  void Configurar(atual::TOrvoNFSeX& nfse, const TCasoComponentes& c) {
    const auto tabela = pasta / "municipios.ini";
    orvo::testing::WriteFileBytes(tabela, std::string("[") + c.provedor + "]\r\nVersao=" + c.versao + "\r\n[" +
                                              std::to_string(kComponentesMunicipio) +
                                              "]\r\nNome=Sao Paulo\r\nUF=SP\r\nProvedor=" + c.provedor + "\r\n");
    nfse.Configuracoes().Arquivos().SetIniServicos(tabela.string());
    nfse.Configuracoes().Geral().Emitente.CNPJ = "11222333000181";
    nfse.Configuracoes().Geral().Emitente.InscMun = "123456";
    nfse.Configuracoes().Geral().SetCodigoMunicipio(kComponentesMunicipio);
  }
  // The note the multi-provider component of that shop reads from the same text.
  const atual::TNFSe* NotaDoComponente(const TCasoComponentes& c, const std::string& texto) {
    atual_ = std::make_unique<atual::TOrvoNFSeX>();
    Configurar(*atual_, c);
    EXPECT_TRUE(atual_->NotasFiscais().LoadFromString(texto));
    return atual_->NotasFiscais().Count() == 1 ? &atual_->NotasFiscais().Items(0)->NFSe() : nullptr;
  }

  // The note the older component's list of a shop of the same municipality loads from the text:
  // the city list names the provider, whose file gives the layout version ("1.00", or "2.00" for
  // every 2.0x layout, the texts that component takes).
  const legado::TNFSe* NotaDoLegado(const TCasoComponentes& c, const std::string& rps) {
    const auto dir = pasta / "legado";
    std::filesystem::create_directories(dir);
    orvo::testing::WriteFileBytes(dir / "Cidades.ini", "[" + std::to_string(kComponentesMunicipio) +
                                                           "]\nProvedor=" + c.provedor + "\nNome=Sao Paulo\nUF=SP\n");
    orvo::testing::WriteFileBytes(dir / (std::string(c.provedor) + ".ini"),
                                  std::string("[XML]\nVersaoXML=") + (c.versao[0] == '1' ? "1.00" : "2.00") + "\n");
    legado_ = std::make_unique<legado::TOrvoNFSe>();
    legado::TConfiguracoesNFSe& conf = legado_->Configuracoes();
    conf.Geral().PathIniCidades = dir.string();
    conf.Geral().PathIniProvedor = dir.string();
    conf.Arquivos().SetIniServicos((dir / "sem-lista.ini").string());
    conf.Geral().SetCodigoMunicipio(kComponentesMunicipio);
    EXPECT_TRUE(legado_->NotasFiscais().LoadFromString(rps));
    EXPECT_EQ(legado_->NotasFiscais().Count(), 1);
    return legado_->NotasFiscais().Count() == 1 ? &legado_->NotasFiscais().Items(0).NFSe() : nullptr;
  }

  orvo::testing::TempDir pasta;
  std::unique_ptr<legado::TOrvoNFSe> legado_;
  std::unique_ptr<atual::TOrvoNFSeX> atual_;
};

legado::TnfseTipoRPS TipoNoLegado(atual::TTipoRPS t) {
  switch (t) {
    case atual::TTipoRPS::trRPS: return legado::trRPS;
    case atual::TTipoRPS::trNFConjugada: return legado::trNFConjugada;
    case atual::TTipoRPS::trCupom: return legado::trCupom;
    case atual::TTipoRPS::trNone: break;
  }
  return legado::trNone;
}

// The older component's money (four decimals) against the amount written.
void ValorIgual(rtl::Currency lido, double escrito, const char* campo, const std::string& caso) {
  EXPECT_DOUBLE_EQ(lido.ToDouble(), escrito) << caso << ": " << campo;
}

// The RPS identification and dates, the provider and the taker of the older note against the note
// written.
void RpsPrestadorETomadorIguais(const legado::TNFSe& lida, const atual::TNFSe& e, const TCasoComponentes& c) {
  EXPECT_EQ(lida.IdentificacaoRps.Numero, e.IdentificacaoRps.Numero);
  EXPECT_EQ(lida.IdentificacaoRps.Serie, e.IdentificacaoRps.Serie);
  EXPECT_EQ(lida.IdentificacaoRps.Tipo, TipoNoLegado(e.IdentificacaoRps.Tipo));
  const double emissao = c.dataHora ? e.DataEmissao : rtl::DateOf(e.DataEmissao);
  EXPECT_DOUBLE_EQ(lida.DataEmissao, emissao);
  EXPECT_DOUBLE_EQ(lida.DataEmissaoRps, rtl::DateOf(e.DataEmissao));
  EXPECT_EQ(lida.Competencia, c.competencia);

  EXPECT_EQ(lida.Prestador.Cnpj, e.Prestador.IdentificacaoPrestador.CpfCnpj);
  EXPECT_EQ(lida.Prestador.InscricaoMunicipal, e.Prestador.IdentificacaoPrestador.InscricaoMunicipal);

  const legado::TDadosTomador& t = lida.Tomador;
  EXPECT_EQ(t.IdentificacaoTomador.CpfCnpj, e.Tomador.IdentificacaoTomador.CpfCnpj);
  EXPECT_EQ(t.IdentificacaoTomador.InscricaoMunicipal, e.Tomador.IdentificacaoTomador.InscricaoMunicipal);
  EXPECT_EQ(t.RazaoSocial, e.Tomador.RazaoSocial);
  EXPECT_EQ(t.Endereco.Endereco, e.Tomador.Endereco.Endereco);
  EXPECT_EQ(t.Endereco.Numero, e.Tomador.Endereco.Numero);
  EXPECT_EQ(t.Endereco.Complemento, e.Tomador.Endereco.Complemento);
  EXPECT_EQ(t.Endereco.Bairro, e.Tomador.Endereco.Bairro);
  EXPECT_EQ(t.Endereco.CodigoMunicipio, e.Tomador.Endereco.CodigoMunicipio);
  EXPECT_EQ(t.Endereco.UF, e.Tomador.Endereco.UF);
  EXPECT_EQ(t.Endereco.CEP, e.Tomador.Endereco.CEP);
  EXPECT_EQ(t.Contato.Telefone, e.Tomador.Contato.Telefone);
  EXPECT_EQ(t.Contato.Email, e.Tomador.Contato.Email);
}

TEST_F(NFSeEntreComponentes, RpsWrittenByTheMultiProviderComponentReadsIntoTheSameNote) {
  const TCasoComponentes casos[] = {
      // ABRASF 1.00 (no exigibility in the layout): Ginfes writes the rate as a fraction, which the
      // older reader scales back.
      {"Ginfes", "1.00", true, "", false, 3, 0, legado::exiExigivel},
      // The multi-provider writer divides ISSNet's 1.00 rate by 100 too; a rate below 1 % is no ISS
      // rate, so both readers take it for the fraction it is.
      {"ISSNet", "1.00", true, "", true, 3, 42, legado::exiExigivel},
      // ABRASF 2.0x, providers of different reader rules: the competence kept as written (Digifred
      // writes a date-time) or in the program's short date format (SigCorp); Fiorilli's withheld
      // ISS taken from "ValorIss" (the 2.0x RPS has no withheld value of its own: Giss's stays 0);
      // ABase's exigibility from the published schema's "ExigibilidadeISS" (its own "Exigibilidade"
      // read where that is absent).
      {"Fiorilli", "2.00", false, "2026-11-01", true},
      {"ABase", "2.01", false, "2026-11-01", false, 3, 0},
      {"Digifred", "2.00", false, "2026-11-01T00:00:00", false, 3, 0},
      {"Giss", "2.04", false, "2026-11-01", true, 3, 0},
      {"SigCorp", "2.03", false, "01/11/2026", false, 3, 0},
  };
  for (const TCasoComponentes& c : casos) {
    const std::string caso = std::string(c.provedor) + " " + c.versao;
    SCOPED_TRACE(caso);
    const std::string rps = RpsDoComponente(c);
    ASSERT_FALSE(rps.empty());

    const legado::TNFSe* nota = NotaDoLegado(c, rps);
    if (!nota) continue;
    const legado::TNFSe& lida = *nota;

    // The note as the shop filled it, before any writer touched it.
    atual::TNFSe e;
    PreencherNotaComponentes(e, c.issRetido);
    RpsPrestadorETomadorIguais(lida, e, c);

    const legado::TValores& v = lida.Servico.Valores;
    const atual::TValores& w = e.Servico.Valores;
    ValorIgual(v.ValorServicos, w.ValorServicos, "ValorServicos", caso);
    ValorIgual(v.ValorDeducoes, w.ValorDeducoes, "ValorDeducoes", caso);
    ValorIgual(v.ValorPis, w.ValorPis, "ValorPis", caso);
    ValorIgual(v.ValorCofins, w.ValorCofins, "ValorCofins", caso);
    ValorIgual(v.ValorInss, w.ValorInss, "ValorInss", caso);
    ValorIgual(v.ValorIr, w.ValorIr, "ValorIr", caso);
    ValorIgual(v.ValorCsll, w.ValorCsll, "ValorCsll", caso);
    ValorIgual(v.OutrasRetencoes, w.OutrasRetencoes, "OutrasRetencoes", caso);
    ValorIgual(v.ValorIss, w.ValorIss, "ValorIss", caso);
    ValorIgual(v.ValorIssRetido, c.valorIssRetido, "ValorIssRetido", caso);
    ValorIgual(v.DescontoIncondicionado, w.DescontoIncondicionado, "DescontoIncondicionado", caso);
    ValorIgual(v.DescontoCondicionado, w.DescontoCondicionado, "DescontoCondicionado", caso);
    EXPECT_DOUBLE_EQ(v.Aliquota, c.aliquota);
    EXPECT_EQ(v.IssRetido, c.issRetido ? legado::stRetencao : legado::stNormal);

    EXPECT_EQ(lida.Servico.ItemListaServico, e.Servico.ItemListaServico);
    EXPECT_EQ(lida.Servico.CodigoCnae, e.Servico.CodigoCnae);
    EXPECT_EQ(lida.Servico.CodigoTributacaoMunicipio, e.Servico.CodigoTributacaoMunicipio);
    EXPECT_EQ(lida.Servico.Discriminacao, e.Servico.Discriminacao);
    EXPECT_EQ(lida.Servico.CodigoMunicipio, e.Servico.CodigoMunicipio);
    EXPECT_EQ(lida.Servico.ExigibilidadeISS, c.exigibilidade);
    if (c.versao[0] == '2') {
      EXPECT_EQ(lida.Servico.MunicipioIncidencia, e.Servico.MunicipioIncidencia);
    }
    EXPECT_EQ(lida.Servico.ItemServico.Count(), 0);

    // The multi-provider component reads the same text into the same values.
    const atual::TNFSe* outra = NotaDoComponente(c, rps);
    ASSERT_TRUE(outra);
    EXPECT_DOUBLE_EQ(outra->Servico.Valores.Aliquota, v.Aliquota);
    ValorIgual(v.ValorServicos, outra->Servico.Valores.ValorServicos, "ValorServicos (multi-provider)", caso);
    // A withheld ISS is the multi-provider note's withheld value alone (its ValorIss 0).
    if (!c.issRetido) ValorIgual(v.ValorIss, outra->Servico.Valores.ValorIss, "ValorIss (multi-provider)", caso);
    if (c.versao[0] == '2') {
      EXPECT_EQ(outra->Servico.ExigibilidadeISS, atual::TnfseExigibilidadeISS::exiIsencao);
    }
  }
}

// fintelISS 2.02, whose published schema takes one "Servico" (no "ListaServicos") whatever the
// note's services: the note's totals are the declaration's "ValoresServico", never the first
// service's, read alike by both components.
TEST_F(NFSeEntreComponentes, ServiceListWrittenByTheMultiProviderComponentReadsIntoTheSameItems) {
  const TCasoComponentes c{"fintelISS", "2.02", false, "2026-11-01", false};
  atual::TNFSe e;
  PreencherNotaComponentes(e, c.issRetido);
  struct TItemComponentes {
    const char* descricao;
    double total, deducoes, iss, aliquota, base;
  } const itens[] = {
      {"Manutencao mensal", 900, 60, 25.2, 3, 840},
      {"Suporte remoto", 600, 40, 16.8, 3, 560},
  };
  const auto preencherItens = [&](atual::TNFSe& n) {
    for (const TItemComponentes& i : itens) {
      atual::TItemServicoCollectionItem& item = *n.Servico.ItemServico.New();
      item.Descricao = i.descricao;
      item.Quantidade = 1;
      item.ValorUnitario = i.total;
      item.ValorTotal = i.total;
      item.ValorDeducoes = i.deducoes;
      item.ValorISS = i.iss;
      item.Aliquota = i.aliquota;
      item.BaseCalculo = i.base;
    }
  };
  preencherItens(e);
  const std::string rps = RpsDoComponente(c, preencherItens);
  ASSERT_EQ(rps.find("<ListaServicos>"), std::string::npos) << rps;

  const legado::TNFSe* nota = NotaDoLegado(c, rps);
  ASSERT_TRUE(nota) << rps;
  const legado::TNFSe& lida = *nota;
  RpsPrestadorETomadorIguais(lida, e, c);
  EXPECT_EQ(lida.Servico.ItemListaServico, e.Servico.ItemListaServico);
  EXPECT_EQ(lida.Servico.CodigoMunicipio, e.Servico.CodigoMunicipio);
  const legado::TValores& v = lida.Servico.Valores;
  ValorIgual(v.ValorServicos, 1500, "ValorServicos", "note");
  ValorIgual(v.ValorIss, 42, "ValorIss", "note");
  ValorIgual(v.ValorPis, 9.75, "ValorPis", "note");
  ValorIgual(v.ValorIr, 22.5, "ValorIr", "note");
  const atual::TNFSe* outra = NotaDoComponente(c, rps);
  ASSERT_TRUE(outra);
  ValorIgual(v.ValorServicos, outra->Servico.Valores.ValorServicos, "ValorServicos (multi-provider)", "note");
  ValorIgual(v.ValorIss, outra->Servico.Valores.ValorIss, "ValorIss (multi-provider)", "note");
  ValorIgual(v.ValorPis, outra->Servico.Valores.ValorPis, "ValorPis (multi-provider)", "note");
  ValorIgual(v.ValorLiquidoNfse, outra->Servico.Valores.ValorLiquidoNfse, "ValorLiquidoNfse (multi-provider)", "note");
  EXPECT_EQ(outra->Servico.ItemServico.Count(), lida.Servico.ItemServico.Count());
}

// Assessor Público: the RPS its writer sends (other withholdings in "IMPOSTO", the withheld ISS in
// "RETENCAO", each service's unit value in "VALORUNIT") and the city's note ("IMPOSTO" its ISS,
// "RETENCAO" its withheld ISS, "VALOR" each service's unit value) read alike by both components.
TEST_F(NFSeEntreComponentes, AssessorPublicoRpsAndNoteReadAlikeByBothComponents) {
  const TCasoComponentes c{"AssessorPublico", "1.00", true, "", true};
  const auto completar = [](atual::TNFSe& n) {
    n.Servico.Valores.valorOutrasRetencoes = 7.5;
    atual::TItemServicoCollectionItem& item = *n.Servico.ItemServico.New();
    item.Descricao = "Troca de oleo";
    item.Quantidade = 4;
    item.ValorUnitario = 1.25;
  };
  const std::string rps = RpsDoComponente(c, completar);
  ASSERT_NE(rps.find("<VALORUNIT>"), std::string::npos) << rps;
  const std::string nfse =
      "<NOTAS><NOTA><LOTE>7</LOTE><COD>321</COD><RPS>45</RPS><SEQUENCIA>45</SEQUENCIA><DATA>02/11/2022</DATA>"
      "<HORA>08:30:00</HORA><VALORTOTALSERVICOS>100.00</VALORTOTALSERVICOS><IMPOSTO>4.50</IMPOSTO>"
      "<RETENCAO>1.00</RETENCAO><RETIDO>S</RETIDO><PRESTCPFCNPJ>11222333000181</PRESTCPFCNPJ><SERVICOS><SERVICO>"
      "<DESCRICAO>Troca de oleo</DESCRICAO><QUANTIDADE>4</QUANTIDADE><VALOR>1.25</VALOR></SERVICO></SERVICOS>"
      "</NOTA></NOTAS>";
  struct Leitura {
    const char* nome;
    std::string texto;
    double outras, retido;
  } const leituras[] = {{"the RPS", rps, 7.5, 42}, {"the city's note", nfse, 1, 1}};
  for (const Leitura& leitura : leituras) {
    SCOPED_TRACE(leitura.nome);
    const legado::TNFSe* lida = NotaDoLegado(c, leitura.texto);
    const atual::TNFSe* outra = NotaDoComponente(c, leitura.texto);
    ASSERT_TRUE(lida && outra);
    const legado::TValores& v = lida->Servico.Valores;
    const atual::TValores& w = outra->Servico.Valores;
    ValorIgual(v.valorOutrasRetencoes, leitura.outras, "valorOutrasRetencoes", leitura.nome);
    ValorIgual(v.valorOutrasRetencoes, w.valorOutrasRetencoes, "valorOutrasRetencoes (multi-provider)", leitura.nome);
    ValorIgual(v.ValorIssRetido, leitura.retido, "ValorIssRetido", leitura.nome);
    ValorIgual(v.ValorIssRetido, w.ValorIssRetido, "ValorIssRetido (multi-provider)", leitura.nome);
    ASSERT_EQ(lida->Servico.ItemServico.Count(), 1);
    ASSERT_EQ(outra->Servico.ItemServico.Count(), 1);
    ValorIgual(lida->Servico.ItemServico.Items(0)->ValorUnitario, 1.25, "ValorUnitario", leitura.nome);
    ValorIgual(lida->Servico.ItemServico.Items(0)->Quantidade, outra->Servico.ItemServico.Items(0)->Quantidade,
               "Quantidade (multi-provider)", leitura.nome);
    EXPECT_EQ(lida->IdentificacaoRps.Numero, outra->IdentificacaoRps.Numero);
  }
  const legado::TNFSe* nota = NotaDoLegado(c, nfse);
  ASSERT_TRUE(nota);
  ValorIgual(nota->Servico.Valores.ValorIss, 4.5, "ValorIss", "the city's note");
}

}  // namespace
}  // namespace orvo
