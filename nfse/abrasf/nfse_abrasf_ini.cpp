// nfse/abrasf/nfse_abrasf_ini.cpp — the INI sections the ABRASF readers share, as tables of keys.
#include "nfse/abrasf/nfse_abrasf_ini.h"

#include "nfse/internal/nfse_ini_campos.h"

namespace orvo::nfse::abrasf {

using ini::Lado;
using ini::Leitura;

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

}  // namespace orvo::nfse::abrasf
