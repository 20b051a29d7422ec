// nfse/abrasf/nfse_abrasf_ini.cpp — the INI sections the ABRASF readers share, as tables of keys.
#include "nfse/abrasf/nfse_abrasf_ini.h"

#include "foundation/util_math.h"
#include "foundation/util_strings.h"
#include "nfse/internal/nfse_ini_campos.h"

namespace orvo::nfse::abrasf {

using ini::FormaData;
using ini::Lado;
using ini::Leitura;
using Prov = IOrvoNFSeXProvider;

void LerIdentificacaoNFSe(const rtl::TMemIniFile& AINIRec, TNFSe& ANFSe) {
  if (!AINIRec.SectionExists("IdentificacaoNFSe")) return;
  TNFSe& n = ANFSe;
  const std::string tipo = AINIRec.ReadString("IdentificacaoNFSe", "TipoXML", "");
  if (tipo != "NFSE" && tipo != "NFSe") {
    n.tpXML = TtpXML::txmlRPS;
    return;
  }
  n.tpXML = TtpXML::txmlNFSe;
  ini::LerSecaoDoIni(
      AINIRec, "IdentificacaoNFSe",
      {
          ini::Texto("Numero", n.Numero, Lado::Leitura),
          ini::Codigo("StatusNFSe", n.SituacaoNfse, StatusNFSeParaStr, StrParaStatusNFSe, {}, Lado::Leitura),
          ini::Texto("CodigoVerificacao", n.CodigoVerificacao, Lado::Leitura),
          ini::Texto("ID", n.infNFSe.ID, Lado::Leitura, {}, Leitura::SoPresente),
          ini::Texto("NfseSubstituida", n.NfseSubstituida, Lado::Leitura),
          ini::Texto("NfseSubstituidora", n.NfseSubstituidora, Lado::Leitura),
          ini::Numero("ValorCredito", n.ValorCredito, Lado::Leitura),
          ini::Texto("Link", n.Link, Lado::Leitura, {}, Leitura::SoPresente),
      });
}

void LerRpsSubstituido(const rtl::TMemIniFile& AINIRec, TNFSe& ANFSe, IOrvoNFSeXProvider& AProvedor) {
  using Prov = IOrvoNFSeXProvider;
  TIdentificacaoRps& r = ANFSe.RpsSubstituido;
  ini::LerSecaoDoIniSeHouver(AINIRec, "RpsSubstituido",
                             {
                                 ini::Texto("Numero", r.Numero, Lado::Leitura),
                                 ini::Texto("Serie", r.Serie, Lado::Leitura),
                                 ini::CodigoProvedor("Tipo", r.Tipo, AProvedor, &Prov::TipoRPSToStr,
                                                     &Prov::StrToTipoRPS, {}, Lado::Leitura),
                             });
}

void LerNFSeCancelamento(const rtl::TMemIniFile& AINIRec, TNFSe& ANFSe) {
  TConfirmacaoCancelamento& c = ANFSe.NfseCancelamento;
  TIdentificacaoNfse& id = c.Pedido.IdentificacaoNfse;
  ini::LerSecaoDoIniSeHouver(AINIRec, "NFSeCancelamento",
                             {
                                 ini::Texto("NumeroNFSe", id.Numero, Lado::Leitura),
                                 ini::Texto("CNPJ", id.Cnpj, Lado::Leitura),
                                 ini::Texto("InscricaoMunicipal", id.InscricaoMunicipal, Lado::Leitura),
                                 ini::Texto("CodigoMunicipio", id.CodigoMunicipio, Lado::Leitura),
                                 ini::Texto("CodCancel", c.Pedido.CodigoCancelamento, Lado::Leitura),
                                 ini::DataHora("DataHora", c.DataHora, ini::FormaData::Flexivel, Leitura::Sempre,
                                               Lado::Leitura),
                             });
}

void LerConstrucaoCivil(const rtl::TMemIniFile& AINIRec, TNFSe& ANFSe) {
  TDadosConstrucaoCivil& c = ANFSe.ConstrucaoCivil;
  ini::LerSecaoDoIniSeHouver(AINIRec, "ConstrucaoCivil",
                             {
                                 ini::Texto("CodigoObra", c.CodigoObra, Lado::Leitura),
                                 ini::Texto("Art", c.Art, Lado::Leitura),
                             });
}

void LerOrgaoGerador(const rtl::TMemIniFile& AINIRec, TNFSe& ANFSe) {
  ini::LerSecaoDoIniSeHouver(AINIRec, "OrgaoGerador",
                             {
                                 ini::Texto("CodigoMunicipio", ANFSe.OrgaoGerador.CodigoMunicipio, Lado::Leitura),
                                 ini::Texto("UF", ANFSe.OrgaoGerador.Uf, Lado::Leitura),
                             });
}

void LerItens(const rtl::TMemIniFile& AINIRec, TNFSe& ANFSe, const std::string& AQuebra,
              const std::function<void(TItemServicoCollectionItem&, int)>& ADepoisDoItem) {
  // Numbered from 1; the first missing number ends the list.
  for (int i = 1; i <= 999; ++i) {
    const std::string secao = "Itens" + foundation::NumeroComZeros(i, 3);
    if (!AINIRec.SectionExists(secao)) return;
    TItemServicoCollectionItem& item = *ANFSe.Servico.ItemServico.New();
    ini::LerSecaoDoIni(AINIRec, secao,
                       {
                           ini::LidoPor("Descricao",
                                        [&item, &AQuebra](const std::string* v) {
                                          item.Descricao =
                                              foundation::TrocarQuebrasDeLinha(v ? *v : std::string(), AQuebra);
                                        }),
                           ini::Texto("ItemListaServico", item.ItemListaServico, Lado::Leitura),
                           ini::Texto("xItemListaServico", item.xItemListaServico, Lado::Leitura),
                           ini::Numero("Quantidade", item.Quantidade, Lado::Leitura),
                           ini::Numero("ValorUnitario", item.ValorUnitario, Lado::Leitura),
                           ini::Numero("ValorIss", item.ValorISS, Lado::Leitura),
                           ini::Numero("Aliquota", item.Aliquota, Lado::Leitura),
                           ini::Numero("BaseCalculo", item.BaseCalculo, Lado::Leitura),
                           ini::Numero("ValorTotal", item.ValorTotal, Lado::Leitura),
                       });
    if (ADepoisDoItem) ADepoisDoItem(item, i - 1);
  }
}

ini::Campos CamposIdentificacaoRps(TNFSe& ANFSe, IOrvoNFSeXProvider& AProvedor) {
  TNFSe& n = ANFSe;
  return {
      ini::Texto("Numero", n.IdentificacaoRps.Numero, Lado::Leitura),
      ini::Texto("Serie", n.IdentificacaoRps.Serie, Lado::Leitura),
      ini::CodigoProvedor("Tipo", n.IdentificacaoRps.Tipo, AProvedor, &Prov::TipoRPSToStr, &Prov::StrToTipoRPS, {},
                          Lado::Leitura),
      ini::DataHora("DataEmissao", n.DataEmissao, FormaData::Flexivel, Leitura::Sempre, Lado::Leitura),
      ini::DataHora("DataEmissaoRps", n.DataEmissaoRps, FormaData::Flexivel, Leitura::Sempre, Lado::Leitura),
  };
}

ini::Campo CampoOutrasInformacoes(TNFSe& ANFSe, const std::string& AQuebra) {
  return ini::LidoPor("OutrasInformacoes", [&ANFSe, AQuebra](const std::string* v) {
    ANFSe.OutrasInformacoes = foundation::SubstituirTextoRapido(v ? *v : std::string(), AQuebra, "\r\n");
  });
}

ini::Campos CamposDocumentoPrestador(TNFSe& ANFSe) {
  TIdentificacao& id = ANFSe.Prestador.IdentificacaoPrestador;
  return {
      ini::ComAlternativas(ini::Texto("CNPJ", id.CpfCnpj, Lado::Leitura), {"CNPJCPF"}),
      ini::Texto("InscricaoMunicipal", id.InscricaoMunicipal, Lado::Leitura),
  };
}

ini::Campos CamposRegimePrestador(TNFSe& ANFSe, IOrvoNFSeXProvider& AProvedor) {
  TNFSe& n = ANFSe;
  return {
      ini::ComAlternativas(ini::CodigoProvedor("Regime", n.RegimeEspecialTributacao, AProvedor,
                                               &Prov::RegimeEspecialTributacaoToStr,
                                               &Prov::StrToRegimeEspecialTributacao, {}, Lado::Leitura),
                           {"RegimeEspTrib"}),
      ini::CodigoProvedor("OptanteSN", n.OptanteSimplesNacional, AProvedor, &Prov::SimNaoToStr, &Prov::StrToSimNao,
                          {}, Lado::Leitura),
      ini::CodigoProvedor("IncentivadorCultural", n.IncentivadorCultural, AProvedor, &Prov::SimNaoToStr,
                          &Prov::StrToSimNao, {}, Lado::Leitura),
  };
}

ini::Campos CamposTomador(TDadosTomador& ATomador) {
  TDadosTomador& t = ATomador;
  return {
      ini::Texto("CNPJCPF", t.IdentificacaoTomador.CpfCnpj, Lado::Leitura),
      ini::Texto("InscricaoMunicipal", t.IdentificacaoTomador.InscricaoMunicipal, Lado::Leitura),
      ini::Texto("InscricaoEstadual", t.IdentificacaoTomador.InscricaoEstadual, Lado::Leitura),
      ini::Texto("RazaoSocial", t.RazaoSocial, Lado::Leitura),
      ini::Texto("Logradouro", t.Endereco.Endereco, Lado::Leitura),
      ini::Texto("Numero", t.Endereco.Numero, Lado::Leitura),
      ini::Texto("Complemento", t.Endereco.Complemento, Lado::Leitura),
      ini::Texto("Bairro", t.Endereco.Bairro, Lado::Leitura),
      ini::Texto("CodigoMunicipio", t.Endereco.CodigoMunicipio, Lado::Leitura),
      ini::Texto("xMunicipio", t.Endereco.xMunicipio, Lado::Leitura),
      ini::Texto("UF", t.Endereco.UF, Lado::Leitura),
      ini::Texto("CEP", t.Endereco.CEP, Lado::Leitura),
      ini::Inteiro("CodigoPais", t.Endereco.CodigoPais, Lado::Leitura),
      ini::Texto("Telefone", t.Contato.Telefone, Lado::Leitura),
      ini::Texto("Email", t.Contato.Email, Lado::Leitura),
  };
}

ini::Campos CamposIntermediario(TDadosIntermediario& AIntermediario) {
  TDadosIntermediario& i = AIntermediario;
  return {
      ini::Texto("CNPJCPF", i.Identificacao.CpfCnpj, Lado::Leitura),
      ini::Texto("InscricaoMunicipal", i.Identificacao.InscricaoMunicipal, Lado::Leitura),
      ini::Texto("RazaoSocial", i.RazaoSocial, Lado::Leitura),
  };
}

ini::Campo CampoDiscriminacao(TDadosServico& AServico, const std::string& AQuebra) {
  return ini::LidoPor("Discriminacao", [&AServico, AQuebra](const std::string* v) {
    AServico.Discriminacao = foundation::TrocarQuebrasDeLinha(v ? *v : std::string(), AQuebra);
  });
}

}  // namespace orvo::nfse::abrasf
