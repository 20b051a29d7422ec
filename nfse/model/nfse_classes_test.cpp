// The note in memory: its defaults, groups that all exist from creation, lists whose items bring
// their own groups, Clear for a new reading, and the public link of a note.
#include "nfse/model/nfse_classes.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/rtl/exceptions.h"

namespace orvo::nfse {
namespace {

template <class E>
int Ord(E valor) {
  return static_cast<int>(valor);
}

// The values a new note starts with that are not the first value of their enumeration, and the
// first values the readers and writers rely on.
TEST(TNFSe, ANewNoteHoldsItsDefaults) {
  const TNFSe n;
  struct {
    const char* campo;
    int valor;
    int esperado;
  } const casos[] = {
      {"NaturezaOperacao", Ord(n.NaturezaOperacao), Ord(TnfseNaturezaOperacao::no1)},
      {"OptanteSimplesNacional", Ord(n.OptanteSimplesNacional), Ord(TnfseSimNao::snNao)},
      {"OptanteMEISimei", Ord(n.OptanteMEISimei), Ord(TnfseSimNao::snNao)},
      {"IncentivadorCultural", Ord(n.IncentivadorCultural), Ord(TnfseSimNao::snNao)},
      {"Producao", Ord(n.Producao), Ord(TnfseSimNao::snSim)},
      {"DeducaoMateriais", Ord(n.DeducaoMateriais), Ord(TnfseSimNao::snSim)},
      {"EmpreitadaGlobal", Ord(n.EmpreitadaGlobal), Ord(TEmpreitadaGlobal::EgOutros)},
      {"SituacaoNfse", Ord(n.SituacaoNfse), Ord(TStatusNFSe::snNormal)},
      {"StatusRps", Ord(n.StatusRps), Ord(TStatusRPS::srNormal)},
      {"IdentificacaoRps.Tipo", Ord(n.IdentificacaoRps.Tipo), Ord(TTipoRPS::trRPS)},
      {"LogradouLocalPrestacaoServico", Ord(n.LogradouLocalPrestacaoServico),
       Ord(TLogradouroLocalPrestacaoServico::llpTomador)},
      {"TipoEmissao", Ord(n.TipoEmissao), Ord(TTipoEmissao::teNormalNFSe)},
      {"Canhoto", Ord(n.Canhoto), Ord(TnfseCanhoto::tcNenhum)},
      {"tpXML", Ord(n.tpXML), Ord(TtpXML::txmlRPS)},
      {"tpEmit", Ord(n.tpEmit), Ord(TtpEmit::tePrestador)},
      {"OptanteSN", Ord(n.OptanteSN), Ord(TOptanteSN::osnNaoOptante)},
      {"RegimeApuracaoSN", Ord(n.RegimeApuracaoSN), Ord(TRegimeApuracaoSN::raFederaisMunicipalpeloSN)},
      {"cMotivoEmisTI", Ord(n.cMotivoEmisTI), Ord(TcMotivoEmisTI::meNenhum)},
      {"Servico.Valores.IssRetido", Ord(n.Servico.Valores.IssRetido), Ord(TnfseSituacaoTributaria::stNormal)},
      {"Servico.Valores.tpRetPisCofins", Ord(n.Servico.Valores.tpRetPisCofins), Ord(TtpRetPisCofins::trpcNaoRetido)},
      {"Servico.Valores.CSTPis", Ord(n.Servico.Valores.CSTPis), Ord(TCSTPis::cstPisVazio)},
      {"Servico.LocalPrestacao", Ord(n.Servico.LocalPrestacao), Ord(TLocalPrestacao::lpMunicipio)},
      {"Servico.MunicipioIncidencia", n.Servico.MunicipioIncidencia, 0},
      {"Tomador.TomadorExterior", Ord(n.Tomador.TomadorExterior), Ord(TnfseSimNao::snNao)},
      {"tribMun.tpBM", Ord(n.Servico.Valores.tribMun.tpBM), Ord(TtpBM::tbNenhum)},
      {"tribMun.tpSusp", Ord(n.Servico.Valores.tribMun.tpSusp), Ord(TtpSusp::tsNenhum)},
      {"tribMun.tpImunidade", Ord(n.Servico.Valores.tribMun.tpImunidade), Ord(TtpImunidade::timNenhum)},
      {"tribMun.tribISSQN", Ord(n.Servico.Valores.tribMun.tribISSQN), Ord(TtribISSQN::tiOperacaoTributavel)},
      {"totTrib.indTotTrib", Ord(n.Servico.Valores.totTrib.indTotTrib), Ord(TindTotTrib::indSim)},
      {"IBSCBS.finNFSe", Ord(n.IBSCBS.finNFSe), Ord(TfinNFSe::fnfsRegular)},
      {"IBSCBS.indFinal", Ord(n.IBSCBS.indFinal), Ord(TindFinal::ifSim)},
      {"IBSCBS.tpOper", Ord(n.IBSCBS.tpOper), Ord(TtpOperGovNFSe::togNenhum)},
      {"IBSCBS.IdLocalIncidencia", Ord(n.IBSCBS.IdLocalIncidencia), Ord(TIdLocalIncidencia::liMunicipio)},
      {"IBSCBS.OperExterior", Ord(n.IBSCBS.OperExterior), Ord(TIndicador::tiSim)},
      {"IBSCBS.ConsumoPessoal", Ord(n.IBSCBS.ConsumoPessoal), Ord(TIndicador::tiSim)},
      {"IBSCBS.IndOpeOne", Ord(n.IBSCBS.IndOpeOne), Ord(TIndicador::tiSim)},
      {"infNFSe.cLocIncid", n.infNFSe.cLocIncid, 0},
      {"infNFSe.IBSCBS.cLocalidadeIncid", n.infNFSe.IBSCBS.cLocalidadeIncid, 0},
  };
  for (const auto& c : casos) EXPECT_EQ(c.valor, c.esperado) << c.campo;
  EXPECT_EQ(n.Servico.Descricao, "");
  EXPECT_FALSE(n.Servico.PrestadoEmViasPublicas);
  EXPECT_EQ(n.DataEmissao, 0);
}

// Every group and list is there on a new note (nothing is made on demand), and every list is empty.
TEST(TNFSe, EveryGroupAndListExistsFromCreation) {
  TNFSe n;
  const int listas[] = {
      n.Quartos.Count(), n.email.Count(), n.Despesa.Count(), n.Genericos.Count(),
      n.CondicaoPagamento.Parcelas.Count(), n.Servico.ItemServico.Count(), n.Servico.Deducao.Count(),
      n.Servico.Imposto.Count(), n.Servico.infoCompl.gItemPed.Count(), n.Servico.Valores.DocDeducao.Count(),
      n.IBSCBS.gRefNFSe.Count(), n.IBSCBS.valores.gReeRepRes.documentos.Count(),
  };
  for (int contagem : listas) EXPECT_EQ(contagem, 0);
  // The deepest groups of both trees are plain parts of the note.
  n.infNFSe.IBSCBS.totCIBS.gIBS.gIBSUFTot.vIBSUF = 1.5;
  n.infNFSe.IBSCBS.valores.uf.pIBSUF = 2.5;
  n.IBSCBS.valores.trib.gIBSCBS.gDif.pDifCBS = 3.5;
  n.IBSCBS.dest.ender.endExt.cPais = 1058;
  n.IBSCBS.imovel.ender.endExt.xCidade = "Lisboa";
  n.Servico.Evento.Endereco.xMunicipio = "Curitiba";
  n.NfseCancelamento.Pedido.IdentificacaoNfse.Numero = "9";
  n.Intermediario.Identificacao.SetCnpj("11222333000181");
  EXPECT_EQ(n.infNFSe.IBSCBS.totCIBS.gIBS.gIBSUFTot.vIBSUF, 1.5);
  EXPECT_EQ(n.Intermediario.Identificacao.CpfCnpj, "11222333000181");
  // The same kind of group under two parents is two objects.
  n.Prestador.Endereco.CEP = "80000000";
  EXPECT_EQ(n.Tomador.Endereco.CEP, "");
  EXPECT_EQ(n.Emitente.Endereco.CEP, "");
}

TEST(TNFSe, ListItemsBringTheirOwnGroups) {
  TNFSe n;
  TItemServicoCollectionItem* a = n.Servico.ItemServico.New();
  TItemServicoCollectionItem* b = n.Servico.ItemServico.Add();
  EXPECT_EQ(a->Unidade, "UN");
  EXPECT_EQ(a->CodServ, "");
  a->DadosDeducao.CpfCnpj = "1";
  a->DadosProfissionalParceiro.IdentificacaoParceiro.SetCnpj("2");
  a->Endereco.Bairro = "Centro";
  EXPECT_EQ(b->DadosDeducao.CpfCnpj, "");
  EXPECT_EQ(b->DadosProfissionalParceiro.IdentificacaoParceiro.CpfCnpj, "");
  EXPECT_EQ(b->Endereco.Bairro, "");
  EXPECT_EQ(n.Servico.ItemServico.Items(0), a);
  EXPECT_EQ(n.Servico.ItemServico.Count(), 2);

  TDocDeducaoCollectionItem* doc = n.Servico.Valores.DocDeducao.New();
  doc->NFSeMun.nNFSeMun = "7";
  doc->NFNFS.serieNFS = "A";
  doc->fornec.Identificacao.CpfCnpj = "3";
  doc->fornec.Endereco.UF = "PR";
  doc->fornec.Contato.Email = "f@x.com.br";
  EXPECT_EQ(n.Servico.Valores.DocDeducao.Items(0)->fornec.Contato.Email, "f@x.com.br");

  TdocumentosCollectionItem* d = n.IBSCBS.valores.gReeRepRes.documentos.New();
  d->dFeNacional.ChaveDFe = "k";
  d->docFiscalOutro.cMunDocFiscal = 4106902;
  d->docOutro.xDoc = "x";
  d->fornec.xNome = "Fornecedor";
  EXPECT_EQ(n.IBSCBS.valores.gReeRepRes.documentos.Items(0)->fornec.xNome, "Fornecedor");

  // A position outside the list raises the list's error and changes nothing.
  EXPECT_THROW(n.Servico.ItemServico.Items(2), rtl::EListError);
  EXPECT_THROW(n.Servico.ItemServico.Items(-1), rtl::EListError);
  EXPECT_THROW(n.Quartos.Items(0), rtl::EListError);
  EXPECT_THROW(n.Servico.ItemServico.SetItem(5, std::make_unique<TItemServicoCollectionItem>()), rtl::EListError);
  EXPECT_EQ(n.Servico.ItemServico.Count(), 2);
  // Writing an item puts it in the place of the old one.
  auto novo = std::make_unique<TItemServicoCollectionItem>();
  novo->Descricao = "novo";
  n.Servico.ItemServico.SetItem(1, std::move(novo));
  EXPECT_EQ(n.Servico.ItemServico.Items(1)->Descricao, "novo");
}

TEST(TNFSe, CnpjAndCpfCnpjAreOneValue) {
  TIdentificacao id;
  id.SetCnpj("12345678000195");
  EXPECT_EQ(id.CpfCnpj, "12345678000195");
  id.CpfCnpj = "12345678909";
  EXPECT_EQ(id.Cnpj(), "12345678909");
}

// Clear resets what identifies a reading and keeps the parties, the service and the groups.
TEST(TNFSe, ClearResetsTheIdentifyingDataAndKeepsTheRest) {
  TNFSe n;
  n.NomeArq = "n.xml";
  n.IdentificacaoRps.Numero = "10";
  n.IdentificacaoRps.Tipo = TTipoRPS::trCupom;
  n.DataEmissao = 45000;
  n.NaturezaOperacao = TnfseNaturezaOperacao::no5;
  n.RegimeEspecialTributacao = TnfseRegimeEspecialTributacao::retCooperativa;
  n.OptanteSimplesNacional = n.OptanteMEISimei = n.IncentivadorCultural = TnfseSimNao::snSim;
  n.StatusRps = TStatusRPS::srCancelado;
  n.RpsSubstituido.Numero = "5";
  n.RpsSubstituido.Serie = "A";
  n.RpsSubstituido.Tipo = TTipoRPS::trNone;
  n.SituacaoNfse = TStatusNFSe::snCancelado;
  n.NfseCancelamento.DataHora = 45001;
  n.NfseSubstituidora = n.Numero = n.CodigoVerificacao = n.NfseSubstituida = "x";
  n.OutrasInformacoes = n.InformacoesComplementares = n.ModeloNFSe = n.verAplic = "y";
  n.Competencia = 45002;
  n.ValorCredito = 3;
  n.TipoEmissao = TTipoEmissao::teContigenciaNFSe;
  n.EmpreitadaGlobal = TEmpreitadaGlobal::EgConstrucaoCivil;
  n.Canhoto = TnfseCanhoto::tcRodape;
  n.LogradouLocalPrestacaoServico = TLogradouroLocalPrestacaoServico::llpPrestador;
  n.OptanteSN = TOptanteSN::osnOptanteMEI;
  n.RegimeApuracaoSN = TRegimeApuracaoSN::raFederaisSN;
  n.Servico.ItemServico.New();
  n.Servico.Deducao.New();
  n.CondicaoPagamento.Parcelas.New();
  n.Quartos.New();
  n.email.New();
  n.Despesa.New();
  n.Genericos.New();
  // What stays.
  n.Servico.Discriminacao = "Consultoria";
  n.Servico.Valores.ValorServicos = 100;
  n.Servico.Imposto.New();
  n.Servico.Valores.DocDeducao.New();
  n.Servico.infoCompl.gItemPed.New();
  n.IBSCBS.gRefNFSe.New();
  n.Prestador.RazaoSocial = "Prestador";
  n.Tomador.IdentificacaoTomador.CpfCnpj = "123";
  n.IdentificacaoRps.Serie = "S";
  n.ChaveAcesso = "chave";
  n.infNFSe.nNFSe = "77";

  n.Clear();

  const TNFSe novo;
  EXPECT_EQ(n.NomeArq, "");
  EXPECT_EQ(n.IdentificacaoRps.Tipo, TTipoRPS::trRPS);
  EXPECT_EQ(n.DataEmissao, 0);
  EXPECT_EQ(n.NaturezaOperacao, TnfseNaturezaOperacao::no1);
  EXPECT_EQ(n.RegimeEspecialTributacao, TnfseRegimeEspecialTributacao::retNenhum);
  EXPECT_EQ(n.OptanteSimplesNacional, TnfseSimNao::snNao);
  EXPECT_EQ(n.OptanteMEISimei, TnfseSimNao::snNao);
  EXPECT_EQ(n.IncentivadorCultural, TnfseSimNao::snNao);
  EXPECT_EQ(n.StatusRps, TStatusRPS::srNormal);
  EXPECT_EQ(n.RpsSubstituido.Numero + n.RpsSubstituido.Serie, "");
  EXPECT_EQ(n.RpsSubstituido.Tipo, TTipoRPS::trRPS);
  EXPECT_EQ(n.SituacaoNfse, TStatusNFSe::snNormal);
  EXPECT_EQ(n.NfseCancelamento.DataHora, 0);
  EXPECT_EQ(n.NfseSubstituidora + n.Numero + n.CodigoVerificacao + n.NfseSubstituida, "");
  EXPECT_EQ(n.OutrasInformacoes + n.InformacoesComplementares + n.ModeloNFSe + n.verAplic, "");
  EXPECT_EQ(n.Competencia, 0);
  EXPECT_EQ(n.ValorCredito, 0);
  EXPECT_EQ(n.TipoEmissao, TTipoEmissao::teNormalNFSe);
  EXPECT_EQ(n.EmpreitadaGlobal, TEmpreitadaGlobal::EgOutros);
  EXPECT_EQ(n.Canhoto, TnfseCanhoto::tcNenhum);
  EXPECT_EQ(n.LogradouLocalPrestacaoServico, TLogradouroLocalPrestacaoServico::llpTomador);
  EXPECT_EQ(n.OptanteSN, TOptanteSN::osnNaoOptante);
  EXPECT_EQ(n.RegimeApuracaoSN, TRegimeApuracaoSN::raFederaisMunicipalpeloSN);
  struct {
    const char* lista;
    int contagem;
    int esperada;
  } const listas[] = {
      {"Servico.ItemServico", n.Servico.ItemServico.Count(), 0},
      {"Servico.Deducao", n.Servico.Deducao.Count(), 0},
      {"CondicaoPagamento.Parcelas", n.CondicaoPagamento.Parcelas.Count(), 0},
      {"Quartos", n.Quartos.Count(), 0},
      {"email", n.email.Count(), 0},
      {"Despesa", n.Despesa.Count(), 0},
      {"Genericos", n.Genericos.Count(), 0},
      {"Servico.Imposto", n.Servico.Imposto.Count(), 1},
      {"Servico.Valores.DocDeducao", n.Servico.Valores.DocDeducao.Count(), 1},
      {"Servico.infoCompl.gItemPed", n.Servico.infoCompl.gItemPed.Count(), 1},
      {"IBSCBS.gRefNFSe", n.IBSCBS.gRefNFSe.Count(), 1},
  };
  for (const auto& l : listas) EXPECT_EQ(l.contagem, l.esperada) << l.lista;
  EXPECT_EQ(n.Servico.Discriminacao, "Consultoria");
  EXPECT_EQ(n.Servico.Valores.ValorServicos, 100);
  EXPECT_EQ(n.Prestador.RazaoSocial, "Prestador");
  EXPECT_EQ(n.Tomador.IdentificacaoTomador.CpfCnpj, "123");
  EXPECT_EQ(n.IdentificacaoRps.Serie, "S");
  EXPECT_EQ(n.ChaveAcesso, "chave");
  EXPECT_EQ(n.infNFSe.nNFSe, "77");
}

class LinkNFSe : public ::testing::Test {
 protected:
  LinkNFSe() {
    nota.CodigoVerificacao = "X-9/7";
    nota.Numero = "123";
    nota.ChaveAcesso = "41240312345678000195000000000000123";
    nota.Prestador.IdentificacaoPrestador.CpfCnpj = "12345678000195";
    nota.Prestador.IdentificacaoPrestador.InscricaoMunicipal = "4455";
    nota.infNFSe.ID = "NFS41";
    nota.Servico.Valores.ValorLiquidoNfse = 1234.5;
    nota.DataEmissao = rtl::EncodeDate(2024, 3, 5) + 0.5;
  }
  TNFSe nota;
};

TEST_F(LinkNFSe, FillsThePlaceholdersOfTheEnvironmentsTemplate) {
  TLinkNFSeParam p;
  p.ProLinkURL =
      "https://nfse.%xMunicipio%.gov.br/v?c=%CodVerifSoAlfanum%&cv=%CodVerif%&n=%NumeroNFSe%&d=%DataEmissao:YYYYMMDD%"
      "&d2=%DataEmissao:YYYYMMDD%&cnpj=%CnpjComMascara%&im=%InscMunic%&k=%ChaveAcesso%&id=%ID%&raw=%Cnpj%";
  p.HomLinkURL = "https://homologa/%NumeroNFSe%/%ValorServico%";
  p.xMunicipio = "São José dos Pinhais";
  EXPECT_EQ(nota.LinkNFSe(&p),
            "https://nfse.sojosdospinhais.gov.br/v?c=X97&cv=X-9/7&n=123&d=20240305&d2=20240305"
            "&cnpj=12.345.678/0001-95&im=4455&k=41240312345678000195000000000000123&id=NFS41&raw=12345678000195");
  // The values taken from the note stay in the parameter object.
  EXPECT_EQ(p.NumNFSe, "123");
  EXPECT_EQ(p.CNPJ, "12345678000195");
  EXPECT_EQ(p.ID, "NFS41");
  EXPECT_EQ(p.ValorServico, "1234,5");

  p.Ambiente = 1;
  EXPECT_EQ(nota.LinkNFSe(&p), "https://homologa/123/1234,5");
}

TEST_F(LinkNFSe, APresetValueWinsAndEmptyValuesVanish) {
  TLinkNFSeParam p;
  p.NumNFSe = "999";
  p.ProLinkURL = "n=%NumeroNFSe%&m=%xMunicipio%&d=%DataEmissao:%&x=%DataEmissao";
  nota.DataEmissao = rtl::EncodeDate(2024, 3, 5);
  EXPECT_EQ(nota.LinkNFSe(&p), "n=999&m=&d=05/03/2024&x=%DataEmissao");
  EXPECT_EQ(nota.LinkNFSe(nullptr), "");
  TLinkNFSeParam semFechamento;
  semFechamento.ProLinkURL = "d=%DataEmissao:YYYY";
  EXPECT_EQ(nota.LinkNFSe(&semFechamento), "d=%DataEmissao:YYYY");
}

TEST(TNFSe, CopyingANoteCopiesEveryGroupAndList) {
  TNFSe a;
  a.Servico.ItemServico.New()->Descricao = "item";
  a.Tomador.RazaoSocial = "Tomador";
  TNFSe b = a;
  a.Servico.ItemServico.Items(0)->Descricao = "mudou";
  EXPECT_EQ(b.Servico.ItemServico.Items(0)->Descricao, "item");
  EXPECT_EQ(b.Tomador.RazaoSocial, "Tomador");
}

}  // namespace
}  // namespace orvo::nfse
