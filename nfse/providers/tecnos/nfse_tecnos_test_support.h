// nfse/providers/tecnos/nfse_tecnos_test_support.h — a note with every group Tecnos writes
// filled, and the check that a text is one XML document, for the tests of the Tecnos writer,
// reader and provider.
#pragma once
#include <exception>
#include <string>

#include "dfe/xml/xml_document.h"
#include "nfse/abrasf/nfse_abrasf_v2_test_support.h"
#include "platform/rtl/date_time.h"

namespace orvo::nfse::teste {

// Whether the text is one well-formed XML document.
inline bool XmlBemFormado(const std::string& AXml) {
  try {
    dfe::TOrvoXmlDocument d;
    d.LoadFromXml(AXml);
    return d.Root() != nullptr;
  } catch (const std::exception&) {
    return false;
  }
}

// The layout's filled note, then Tecnos's own data: the fact-generator date, the foreign-trade
// group in US dollars (220), the construction work with its address, the IBS/CBS values, the tax
// burden, the talon and payment elements, the purchase order and the national codes.
inline void PreencherNotaTecnos(TNFSe& n) {
  PreencherNotaAbrasf2(n);
  n.RpsSubstituido = TIdentificacaoRps{};
  n.DataFatoGerador = rtl::EncodeDate(2026, 12, 10);
  n.NaturezaOperacao = TnfseNaturezaOperacao::no1;
  n.Servico.CodigoServicoNacional = "010701";
  n.Servico.xPed = "PED-77";
  n.Servico.nItemPed = "3";
  n.Servico.ResponsavelRetencao = TnfseResponsavelRetencao::rtTomador;

  TComExterior& c = n.Servico.comExt;
  c.mdPrestacao = TmdPrestacao::mpTransfronteirico;
  c.vincPrest = TvincPrest::vpSemVinculo;
  c.tpMoeda = 220;
  c.vServMoeda = 180.5;
  c.mecAFComexP = TmecAFComexP::mapsNenhum;
  c.mecAFComexT = TmecAFComexT::matsNenhum;
  c.movTempBens = TMovTempBens::mtNao;
  c.nDI = "DI123";
  c.mdic = 1;

  TDadosConstrucaoCivil& cc = n.ConstrucaoCivil;
  cc.LocalConstrucao = "Lote 4 Quadra B";
  cc.ReformaCivil = TnfseSimNao::snNao;
  cc.Cib = 4455;
  cc.Endereco.UF = "RS";
  cc.Endereco.CodigoMunicipio = "4301008";
  cc.Endereco.Endereco = "Rua da Obra";
  cc.Endereco.Numero = "120";
  cc.Endereco.Bairro = "Centro";
  cc.Endereco.CEP = "95900-000";
  cc.Endereco.Complemento = "Fundos";

  Tvalorestrib& v = n.IBSCBS.valores;
  v.IbsMunicipal = 0.5;
  v.ValorIbsMunicipal = 5;
  v.IbsEstadual = 0.1;
  v.ValorIbsEstadual = 1;
  v.Cbs = 0.9;
  v.ValorCbs = 9;

  n.PercentualCargaTributaria = 12.5;
  n.ValorCargaTributaria = 125;
  n.PercentualCargaTributariaMunicipal = 2;
  n.ValorCargaTributariaMunicipal = 20;
  n.PercentualCargaTributariaEstadual = 0;
  n.ValorCargaTributariaEstadual = 0;
  n.OutrasInformacoes = "Pedido 56";
  n.TipoNota = 1;
  n.SiglaUF = "RS";
  n.EspecieDocumento = 1;
  n.SerieTalonario = 2;
  n.FormaPagamento = 3;
  n.NumeroParcelas = 1;
}

}  // namespace orvo::nfse::teste
