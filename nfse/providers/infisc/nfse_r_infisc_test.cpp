// Infisc documents read back into the note: both versions written and read, the date and hour,
// the codes of regime, cancellation and retained ISS, the incidence municipality, the lists of a
// note that already held entries, the 1.00 leftovers and what bad input raises.
#include <gtest/gtest.h>

#include <stdexcept>

#include "nfse/providers/infisc/nfse_infisc_test_support.h"
#include "nfse/providers/infisc/nfse_r_infisc.h"

namespace orvo::nfse::teste {
namespace {
namespace infisc_leitura {

using enum TVersaoNFSe;

// A 1.01 document around the given Id, provider and items (each a whole "det"), total and tail.
std::string Documento(const std::string& id, const std::string& prest, const std::string& dets,
                      const std::string& total = "", const std::string& fim = "") {
  return "<NFS-e><infNFSe versao=\"1.1\"><Id>" + id + "</Id><prest>" + prest + "</prest><TomS><CNPJ>1</CNPJ></TomS>" +
         dets + "<total>" + total + "</total>" + fim + "</infNFSe></NFS-e>";
}

std::string Det(const std::string& serv) { return "<det><nItem>1</nItem><serv>" + serv + "</serv></det>"; }

TEST_F(LeiauteInfisc, EachVersionReadsBackWhatItWrote) {
  for (const TVersaoNFSe versao : {ve100, ve101}) {
    TNFSe n;
    PreencherNotaInfisc(n);
    const std::string doc = Escrever(n, versao);
    TNFSe lida;
    LerDocumento(doc, lida, versao);
    EXPECT_EQ(lida.tpXML, TtpXML::txmlNFSe);
    EXPECT_EQ(lida.Numero, "7");
    EXPECT_EQ(lida.cNFSe, 89);
    EXPECT_EQ(lida.CodigoVerificacao, "89");
    EXPECT_EQ(lida.refNF, n.refNF);
    EXPECT_EQ(lida.DataEmissao, n.DataEmissao);
    EXPECT_EQ(lida.Prestador.IdentificacaoPrestador.CpfCnpj, "12345678000195");
    EXPECT_EQ(lida.Prestador.Endereco.xMunicipio, "Caxias do Sul");
    EXPECT_EQ(lida.Tomador.Endereco.CodigoPais, 1058);
    EXPECT_EQ(lida.ConstrucaoCivil.Art, "ART123");
    EXPECT_EQ(lida.Transportadora.cMunTrans, 4305108);
    EXPECT_EQ(lida.Transportadora.vTipoFreteTrans, TnfseFrete::tfTomador);
    ASSERT_EQ(lida.Servico.ItemServico.Count(), 2);
    const TItemServicoCollectionItem& a = *lida.Servico.ItemServico.Items(0);
    EXPECT_EQ(a.Descricao, "14 - Reforma (Class.: 7.02)");
    EXPECT_DOUBLE_EQ(a.ValorPIS, 6.5);
    EXPECT_DOUBLE_EQ(a.ValorCOFINS, 30);
    EXPECT_DOUBLE_EQ(a.ValorCSLL, 10);
    EXPECT_DOUBLE_EQ(a.ValorINSS, 38.5);
    EXPECT_DOUBLE_EQ(lida.Servico.ItemServico.Items(1)->ValorISSST, 9);
    EXPECT_DOUBLE_EQ(lida.Servico.Valores.RetencoesFederais, 100);
    EXPECT_DOUBLE_EQ(lida.Servico.Valores.ValorIss, 21);
    EXPECT_EQ(lida.OutrasInformacoes, "Pedido 55, entrega na obra");
    // The 1.00 installments ("cobr") are not read; 1.01 has its expenses and installments back.
    EXPECT_EQ(lida.CondicaoPagamento.Parcelas.Count(), versao == ve101 ? 3 : 0);
    EXPECT_EQ(lida.Despesa.Count(), versao == ve101 ? 2 : 0);
    if (versao == ve101) {
      EXPECT_EQ(lida.Servico.MunicipioIncidencia, 4305108);
      EXPECT_EQ(lida.Despesa.Items(1)->xDesp, "Hospedagem");
      EXPECT_DOUBLE_EQ(lida.Despesa.Items(1)->vDesp, 80.5);
      EXPECT_DOUBLE_EQ(lida.CondicaoPagamento.Parcelas.Items(2)->Valor, 300);
      EXPECT_EQ(lida.infAdicAT, TnfseSimNao::snSim);
      EXPECT_EQ(lida.EmpreitadaGlobal, TEmpreitadaGlobal::EgConstrucaoCivil);
    }
  }
}

TEST_F(LeiauteInfisc, TheReaderTable) {
  const struct {
    const char* nome;
    std::string doc;
    void (*conferir)(const TNFSe&);
  } casos[] = {
      {"date and hour", Documento("<dEmi>2024-03-05</dEmi><hEmi>14:35</hEmi>", "", ""),
       [](const TNFSe& n) {
         EXPECT_EQ(n.DataEmissao, rtl::EncodeDate(2024, 3, 5) + rtl::EncodeTime(14, 35, 0, 0));
         EXPECT_EQ(n.Competencia, rtl::EncodeDate(2024, 3, 5));
       }},
      {"no hour", Documento("<dEmi>2024-03-05</dEmi><hEmi></hEmi>", "", ""),
       [](const TNFSe& n) { EXPECT_EQ(n.DataEmissao, rtl::EncodeDate(2024, 3, 5)); }},
      {"regime 2", Documento("", "<regimeTrib>2</regimeTrib>", ""),
       [](const TNFSe& n) {
         EXPECT_EQ(n.RegimeEspecialTributacao, TnfseRegimeEspecialTributacao::retMicroempresarioEmpresaPP);
       }},
      {"regime 3", Documento("", "<regimeTrib>3</regimeTrib>", ""),
       [](const TNFSe& n) { EXPECT_EQ(n.RegimeEspecialTributacao, TnfseRegimeEspecialTributacao::retLucroReal); }},
      {"regime 7", Documento("", "<regimeTrib>7</regimeTrib>", ""),
       [](const TNFSe& n) { EXPECT_EQ(n.RegimeEspecialTributacao, TnfseRegimeEspecialTributacao::retLucroReal); }},
      {"regime missing", Documento("", "<xNome>X</xNome>", ""),
       [](const TNFSe& n) {
         EXPECT_EQ(n.RegimeEspecialTributacao, TnfseRegimeEspecialTributacao::retSimplesNacional);
       }},
      {"cancelled S", Documento("<cancelada>S</cancelada>", "", ""),
       [](const TNFSe& n) { EXPECT_EQ(n.SituacaoNfse, TStatusNFSe::snCancelado); }},
      {"cancelled s", Documento("<cancelada>s</cancelada>", "", ""),
       [](const TNFSe& n) { EXPECT_EQ(n.SituacaoNfse, TStatusNFSe::snNormal); }},
      {"retained ISS 0", Documento("", "", "", "<ISS><vSTISS>0</vSTISS></ISS>"),
       [](const TNFSe& n) { EXPECT_EQ(n.Servico.Valores.IssRetido, TnfseSituacaoTributaria::stNormal); }},
      {"retained ISS 12.5", Documento("", "", "", "<ISS><vSTISS>12.5</vSTISS></ISS>"),
       [](const TNFSe& n) {
         EXPECT_EQ(n.Servico.Valores.IssRetido, TnfseSituacaoTributaria::stRetencao);
         EXPECT_DOUBLE_EQ(n.Servico.Valores.ValorIssRetido, 12.5);
       }},
      {"first incidence",
       Documento("", "", Det("<cServ>1</cServ><localTributacao>4303905</localTributacao>") +
                             Det("<cServ>2</cServ><localTributacao>4304606</localTributacao>")),
       [](const TNFSe& n) { EXPECT_EQ(n.Servico.MunicipioIncidencia, 4303905); }},
      {"integers by their digits, an empty one 0",
       Documento("<cNFS-e>12</cNFS-e>", "", Det("<localTributacao></localTributacao>"), "",
                 "<transportadora><cMunTrans></cMunTrans><cPaisTrans></cPaisTrans></transportadora>"),
       [](const TNFSe& n) {
         EXPECT_EQ(n.cNFSe, 12);
         EXPECT_EQ(n.Servico.MunicipioIncidencia, 0);
         EXPECT_EQ(n.Transportadora.cMunTrans, 0);
         EXPECT_EQ(n.Transportadora.cPaisTrans, 0);
       }},
      // A 1.00 document keeps its annulment and observation ("xinf" as the writer spells it).
      {"1.00 leftovers",
       "<NFS-e><infNFSe versao=\"1.00\"><Id><anulada>s</anulada></Id><Observacoes><xinf>Obs antiga</xinf>"
       "</Observacoes></infNFSe></NFS-e>",
       [](const TNFSe& n) {
         EXPECT_EQ(n.SituacaoNfse, TStatusNFSe::snCancelado);
         EXPECT_EQ(n.OutrasInformacoes, "Obs antiga");
       }},
      {"1.01 pieces replace the observation",
       "<NFS-e><infNFSe versao=\"1.1\"><Id><anulada>S</anulada><cancelada>N</cancelada></Id><Observacoes><xInf>Obs"
       "</xInf></Observacoes><infAdic>Nova</infAdic><infAdic>Parte</infAdic></infNFSe></NFS-e>",
       [](const TNFSe& n) {
         EXPECT_EQ(n.SituacaoNfse, TStatusNFSe::snNormal);
         EXPECT_EQ(n.OutrasInformacoes, "NovaParte");
       }},
      {"the provider's line break",
       "<NFS-e><infNFSe versao=\"1.1\"><infAdic>Linha 1;Li</infAdic><infAdic>nha 2</infAdic></infNFSe></NFS-e>",
       [](const TNFSe& n) { EXPECT_EQ(n.OutrasInformacoes, "Linha 1\r\nLinha 2"); }},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    TNFSe n;
    LerDocumento(c.doc, n);
    c.conferir(n);
  }
}

// Reading into a note that holds items and installments gives the note read into an empty one;
// a "det" without "serv" adds nothing and shifts nothing.
TEST_F(LeiauteInfisc, TheListsComeFromTheDocumentAlone) {
  TNFSe origem;
  PreencherNotaInfisc(origem);
  std::string doc = Escrever(origem, ve101);
  const std::string semServ = "<det><nItem>0</nItem></det>";
  doc.insert(doc.find("<det>"), semServ);

  TNFSe vazia;
  LerDocumento(doc, vazia);
  TNFSe cheia;
  for (int i = 0; i < 3; ++i) cheia.Servico.ItemServico.New()->Descricao = "Antigo " + std::to_string(i);
  for (int i = 0; i < 2; ++i) cheia.CondicaoPagamento.Parcelas.New()->Parcela = "P" + std::to_string(i);
  cheia.Despesa.New()->xDesp = "Antiga";
  LerDocumento(doc, cheia);

  ASSERT_EQ(vazia.Servico.ItemServico.Count(), 2);
  EXPECT_EQ(vazia.Servico.ItemServico.Items(1)->Descricao, "15 - Pintura");
  EXPECT_EQ(cheia.Servico.ItemServico.Count(), 2);
  EXPECT_EQ(cheia.CondicaoPagamento.Parcelas.Count(), 3);
  EXPECT_EQ(cheia.Despesa.Count(), 2);
  // The same note: both written again give the same document.
  EXPECT_EQ(Escrever(cheia, ve101), Escrever(vazia, ve101));
}

// "natOp" is a text of up to 100 characters: a nature code gives that nature, any other text is
// the note's description of its nature, kept and written back as it came; a later document with a
// code leaves no description of the earlier one behind.
TEST_F(LeiauteInfisc, TheNatureOfTheOperationIsACodeOrItsOwnText) {
  const auto id = [](const std::string& natureza) {
    return "<NFS-e><infNFSe versao=\"1.00\"><Id><cNFS-e>89</cNFS-e><natOp>" + natureza +
           "</natOp></Id></infNFSe></NFS-e>";
  };
  const struct {
    const char* natOp;
    TnfseNaturezaOperacao natureza;
    const char* descricao;
  } casos[] = {
      {"1", TnfseNaturezaOperacao::no1, ""},
      {"511", TnfseNaturezaOperacao::no511, ""},
      {"Prestacao de servicos", TnfseNaturezaOperacao::no3, "Prestacao de servicos"},
      {"999", TnfseNaturezaOperacao::no3, "999"},
      {"Tributação no município", TnfseNaturezaOperacao::no3, "Tributação no município"},
  };
  for (const auto& c : casos) {
    TNFSe n;
    n.NaturezaOperacao = TnfseNaturezaOperacao::no3;
    n.xNaturezaOperacao = "de outra nota";
    LerDocumento(id(c.natOp), n, ve100);
    EXPECT_EQ(n.NaturezaOperacao, c.natureza) << c.natOp;
    EXPECT_EQ(n.xNaturezaOperacao, c.descricao) << c.natOp;
  }

  // A round trip keeps the free text.
  TNFSe escrita;
  PreencherNotaInfisc(escrita);
  escrita.xNaturezaOperacao = "Prestacao de servicos";
  const std::string doc = Escrever(escrita, ve100);
  EXPECT_NE(doc.find("<natOp>Prestacao de servicos</natOp>"), std::string::npos) << doc;
  TNFSe lida;
  LerDocumento(doc, lida, ve100);
  EXPECT_EQ(lida.xNaturezaOperacao, "Prestacao de servicos");
  EXPECT_NE(Escrever(lida, ve100).find("<natOp>Prestacao de servicos</natOp>"), std::string::npos);
}

TEST_F(LeiauteInfisc, BadInputRaisesTheReadersTexts) {
  const struct {
    const char* doc;
    const char* texto;
  } casos[] = {
      {"", "Arquivo xml não carregado."},
      {"<?xml version=\"1.0\"?>", "Arquivo xml vazio."},
      {"<NFS-e><infNFSe><Id><cNFS-e>A1-2</cNFS-e></Id></infNFSe></NFS-e>",
       "Campo <Id/cNFS-e> com conteúdo inválido: \"A1-2\""},
      // An hour or a municipality that is none, where they read as midnight and no municipality.
      {"<NFS-e><infNFSe><Id><dEmi>2024-03-05</dEmi><hEmi>xx:yy</hEmi></Id></infNFSe></NFS-e>",
       "Campo <Id/hEmi> com conteúdo inválido: \"xx:yy\""},
      {"<NFS-e><infNFSe><Id><dEmi>2024-03-05</dEmi><hEmi>25:10</hEmi></Id></infNFSe></NFS-e>",
       "Campo <Id/hEmi> com conteúdo inválido: \"25:10\""},
      {"<NFS-e><infNFSe><prest><end><cMun>43O5108</cMun></end></prest></infNFSe></NFS-e>",
       "Campo <end/cMun> com conteúdo inválido: \"43O5108\""},
  };
  for (const auto& c : casos) {
    TNFSe n;
    try {
      LerDocumento(c.doc, n);
      ADD_FAILURE() << "no exception for " << c.doc;
    } catch (const std::exception& e) {
      EXPECT_EQ(std::string(e.what()), c.texto);
    }
  }
  TNFSe n;
  EXPECT_ANY_THROW(LerDocumento("<NFS-e><infNFSe>", n));
}

}  // namespace infisc_leitura
}  // namespace
}  // namespace orvo::nfse::teste
