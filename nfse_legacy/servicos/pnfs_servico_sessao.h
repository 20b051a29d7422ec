// nfse_legacy/servicos/pnfs_servico_sessao.h — the session some municipalities (EL) open before a
// batch and close after it, and the query of the address where an issued NFS-e can be viewed.
#pragma once
#include <memory>
#include <string>

#include "nfse_legacy/retorno/pnfs_cons_url_resposta.h"
#include "nfse_legacy/servicos/nfse_web_service_base.h"

namespace orvo::nfse_legacy {

struct TParamEnvelope;
class TNFSeG;

// What the three requests share: the group's options, the generator's body between the group
// tags, optional signing and the not-available refusal.
class TNFSeServicoSessaoBase : public TNFSeWebService {
 public:
  TNFSeServicoSessaoBase(TOrvoNFSeDono* AOwner, TNotasFiscais& ANotasFiscais);

  const std::string& NumeroLote() const { return FNumeroLote; }
  void SetNumeroLote(const std::string& AValue) { FNumeroLote = AValue; }

 protected:
  struct TPedidoSessao {
    const TParamEnvelope* Param;
    std::string xsd;
    std::string Funcionalidade;  // "Abrir Sessão", "Fechar Sessão", "Consultar URL"
    bool Assinar;
    std::string InfElemento;
    std::string FalhaAssinatura;
    bool PrefixarDocElemento;
  };
  void MontarPedido(const TPedidoSessao& APedido);
  // The generator's body of the service, its fields set.
  virtual std::string GerarCorpo(TNFSeG& AGerador) = 0;
  std::string MontarMsgLog() override { return FaMsg; }
  std::string CarimboArquivo() override { return FNumeroLote; }

  std::string FNumeroLote;
};

class TNFSeAbrirSessao : public TNFSeServicoSessaoBase {
 public:
  using TNFSeServicoSessaoBase::TNFSeServicoSessaoBase;
  void Clear() override;

 protected:
  void DefinirServicoEAction() override;
  void DefinirURL() override;
  void DefinirDadosMsg() override;
  // The hash is kept even when the reply carries a warning; true only without messages.
  bool TratarResposta() override;
  std::string GerarCorpo(TNFSeG& AGerador) override;
  std::string NomeDaClasse() const override { return "TNFSeAbrirSessao"; }
};

class TNFSeFecharSessao : public TNFSeServicoSessaoBase {
 public:
  using TNFSeServicoSessaoBase::TNFSeServicoSessaoBase;
  void Clear() override;

 protected:
  void DefinirServicoEAction() override;
  void DefinirURL() override;
  void DefinirDadosMsg() override;
  // True once a reply was extracted; its content is not examined.
  bool TratarResposta() override;
  std::string GerarCorpo(TNFSeG& AGerador) override;
  std::string NomeDaClasse() const override { return "TNFSeFecharSessao"; }
};

class TNFSeConsultarURL : public TNFSeServicoSessaoBase {
 public:
  using TNFSeServicoSessaoBase::TNFSeServicoSessaoBase;
  void Clear() override;

  std::string NumeroNFSe, CNPJPrestador, Serie, IMPrestador, CodigoTribMun;
  TretURL* RetURL() const { return FRetURL.get(); }

 protected:
  void DefinirServicoEAction() override;
  void DefinirURL() override;
  void DefinirDadosMsg() override;
  // True when the reply carried an address; Msg stays empty.
  bool TratarResposta() override;
  std::string GerarCorpo(TNFSeG& AGerador) override;
  // The caller's CNPJ and NFS-e number name the saved files, made safe for a file name.
  std::string CarimboArquivo() override;
  std::string NomeDaClasse() const override { return "TNFSeConsultarURL"; }

 private:
  std::unique_ptr<TretURL> FRetURL;
};

}  // namespace orvo::nfse_legacy
